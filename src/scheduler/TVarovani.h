#pragma once

#include <QWidget>

#include "scheduler/ActionWarning.h"

class QLabel;
class QPushButton;

// The warning before the switch acts, where the desktop shows no notifications with actions: a
// small window in the corner of the screen above the others, which never takes the keyboard
// from the user's work.
class TVarovani : public QWidget, public WarningWindow {
    Q_OBJECT

  public:
    TVarovani();

    QLabel* Label1;
    QPushButton* Zrusit;
    QPushButton* Odlozit;

    void ShowWarning(const QString& text, const QString& postponeLabel) override;
    void HideWarning() override;

    void ZrusitClick();
    void OdlozitClick();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void MoveToCorner();
};
