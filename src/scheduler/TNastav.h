#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "scheduler/TimeValue.h"

class Dialogs;
class QComboBox;
class QLabel;
class QPushButton;

// The time dialog: hours, minutes and seconds chosen from three lists.
class TNastav : public QDialog {
    Q_OBJECT

  public:
    // Errors of its button go to the general error report through `dialogs`.
    TNastav(QWidget* mainWindow, Dialogs& dialogs);

    // Chooses the lists' items from a time of day.
    void SetTime(const TimeValue::Hms& time);

    // Receives the chosen time of day (no date part) when OK is pressed.
    std::function<void(double)> OnTimeChosen;

    QLabel* Label1;
    QComboBox* Hodiny;
    QLabel* Label2;
    QComboBox* Minuty;
    QLabel* Label3;
    QComboBox* Sekundy;
    QPushButton* BitBtn1;

    void BitBtn1Click();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void FormActivate();
    void FormHide();

    QWidget* mainWindow_;
    // Where the dialog stands while hidden: centred over the main window at its first showing.
    std::optional<QPoint> home_;
};
