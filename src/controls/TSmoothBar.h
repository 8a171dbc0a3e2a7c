#pragma once

#include <QProgressBar>

// A progress bar drawn as one smooth fill. The toolkit's own bar animates its fill in some
// styles, which repaints it many times a second for as long as a track plays.
class TSmoothBar : public QProgressBar {
    Q_OBJECT

  public:
    using QProgressBar::QProgressBar;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
