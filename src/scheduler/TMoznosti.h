#pragma once

#include <QDialog>

#include "scheduler/SwitchOptions.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

// The options dialog "Možnosti": how the switch warns, postpones, fades the music out, finishes
// the track and waits after the music, whether the user's presence postpones it, and whether
// the music goes on where it stopped. Modal; OK accepts, "Zrušit" leaves everything as it was.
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
    QCheckBox* Aktivita;
    QSpinBox* Prodleva;
    QCheckBox* Pokracovat;
    QPushButton* OK;
    QPushButton* Zrusit;
};
