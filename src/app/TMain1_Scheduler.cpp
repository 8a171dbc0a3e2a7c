// The switch-off scheduler of the main window.
#include <QPushButton>

#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "playlist/TForm2.h"
#include "scheduler/PowerActions.h"

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
constexpr int kActionLogOff = 2;
}  // namespace

void TMain1::SpustitClick() {
    const int mode = RadioGroup1->ItemIndex();
    if (mode == 2 && !Timer11.isActive()) {
        services_.dialogs.ShowMessage(
            this,
            QStringLiteral("Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla"));
        return;
    }
    // The clock shows the time of day only; a countdown that shows zero would never come.
    if (mode == 1 && TimeValue::TimeOfDayMs(SRClock3->Value()) < 1000) {
        services_.dialogs.ShowMessage(
            this,
            QStringLiteral("Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla"));
        return;
    }
    if (mode == 1) {
        SRClock2->SetValue(services_.clock.TimeOfDay() + TimeValue::TimeOfDay(SRClock3->Value()));
    }
    Tag = 1;
    missed_.Reset();
    for (QWidget* control : {static_cast<QWidget*>(RadioGroup1), static_cast<QWidget*>(RadioGroup2),
                             static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel2),
                             static_cast<QWidget*>(Spustit)}) {
        control->setEnabled(false);
    }
    Zastavit->setEnabled(true);
    Spustit->setText(QStringLiteral("Aktivováno"));
    Zastavit->setText(QStringLiteral("Zastavit"));
    SaveSettings();
}

void TMain1::ZastavitClick() {
    Tag = 0;
    missed_.Reset();
    RadioGroup1->setEnabled(true);
    RadioGroup2->setEnabled(true);
    Spustit->setEnabled(true);
    Zastavit->setEnabled(false);
    Spustit->setText(QStringLiteral("Aktivovat vypínač"));
    Zastavit->setText(QStringLiteral("Zastaveno"));
    TrayIcon->SetTip(QStringLiteral("Zastaveno"));
    FormShow();
}

void TMain1::Timer1Timer() {
    if (Tag != 1) {
        return;
    }
    TrayIcon->SetTip(QStringLiteral("Aktivováno, zbývá ") + longTime_.Format(SRClock3->Value()));
    const unsigned mode = static_cast<unsigned>(RadioGroup1->ItemIndex());
    if (mode < 2) {
        CheckTimeReached();
    } else if (mode == 2 && PlaylistFinished) {
        PerformAction();
    }
}

void TMain1::CheckTimeReached() {
    const double target = SRClock2->Value();
    const double now = services_.clock.TimeOfDay();
    const double remaining = TimeValue::Remaining(target, now);
    SRClock3->SetValue(remaining);
    const bool reached = longTime_.Format(target) == longTime_.Format(now);
    if (missed_.Passed(target, now, remaining) || reached) {
        PerformAction();
    }
}

void TMain1::PerformAction() {
    Zastavit->click();
    PerformChosenAction();
}

void TMain1::PerformChosenAction() {
    const int action = RadioGroup2->ItemIndex();
    // Shutdown, restart and log-off end the program by force; what it keeps must be saved now.
    if (action >= 0 && action <= kActionLogOff) {
        SaveAutoPlayListBeforeExit();
    }
    PerformPowerAction(services_.power, action);
}

void TMain1::SaveAutoPlayListBeforeExit() {
    try {
        playlist_->SaveAutoPlayList();
    } catch (const AppError& error) {
        // A message box now would hold up the shutdown until someone answers it.
        qWarning("%s", qPrintable(error.Text()));
    }
}

void TMain1::FormShow() {
    const QColor strong = palette().color(QPalette::Active, QPalette::Highlight);
    switch (RadioGroup1->ItemIndex()) {
        case 0:
            SRClock2->SetDigitColor(strong);
            SRClock3->SetDigitColor(kSilver);
            Panel1->setEnabled(true);
            Panel2->setEnabled(false);
            break;
        case 1:
            SRClock2->SetDigitColor(kSilver);
            SRClock3->SetDigitColor(strong);
            Panel1->setEnabled(false);
            Panel2->setEnabled(true);
            break;
        case 2:
            SRClock2->SetDigitColor(kSilver);
            SRClock3->SetDigitColor(kSilver);
            Panel1->setEnabled(false);
            Panel2->setEnabled(false);
            break;
        default:
            break;
    }
}

void TMain1::RadioGroup1Click() {
    FormShow();
}
