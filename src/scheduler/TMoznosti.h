#pragma once

#include <QDialog>

#include "scheduler/SwitchOptions.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

// The options dialog "Možnosti": how the switch warns, postpones, fades the music out and
// finishes the track. Modal; OK accepts, "Zrušit" leaves everything as it was.
class TMoznosti : public QDialog {
    Q_OBJECT

  public:
    explicit TMoznosti(QWidget* mainWindow);

    void SetOptions(const SwitchOptions& options);
    SwitchOptions Options() const;

    QSpinBox* Varovani;
    QSpinBox* Odlozit;
    QSpinBox* Ztlumeni;
    QCheckBox* Dohrat;
    QSpinBox* DohratMax;
    QPushButton* OK;
    QPushButton* Zrusit;
};
