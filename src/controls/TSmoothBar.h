#pragma once

#include <QProgressBar>

// A progress bar drawn as one smooth fill. The toolkit's own bar animates its fill in some
// styles, which repaints it many times a second for as long as a track plays.
class TSmoothBar : public QProgressBar {
    Q_OBJECT

  public:
    using QProgressBar::QProgressBar;

    // Sets the value; the bar is drawn again with the rest of the window. The toolkit's
    // setValue() draws the bar at once, and alone, for every new value: a second drawing sent to
    // the display each second a track plays.
    void SetValue(int value);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int FilledWidth() const;
};
