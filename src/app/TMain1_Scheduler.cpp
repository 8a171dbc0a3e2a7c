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

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
}  // namespace

SwitchMode TMain1::Mode() const {
    return SwitchModeOf(RadioGroup1->ItemIndex());
}

PowerAction TMain1::Action() const {
    return PowerActionOf(RadioGroup2->ItemIndex());
}

void TMain1::SpustitClick() {
    const SwitchMode mode = Mode();
    if (mode == SwitchMode::AfterPlayList && !TrackLoaded()) {
        services_.dialogs.ShowMessage(
            this,
            QStringLiteral("Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla"));
        return;
    }
    // The clock shows the time of day only; a countdown that shows zero would never come.
    if (mode == SwitchMode::AfterCountdown && TimeValue::TimeOfDayMs(SRClock3->Value()) < 1000) {
        services_.dialogs.ShowMessage(
            this,
            QStringLiteral("Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla"));
        return;
    }
    if (mode == SwitchMode::AfterCountdown) {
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
    // No mode chosen ranks above every mode: it does nothing.
    const SwitchMode mode = Mode();
    if (mode < SwitchMode::AfterPlayList) {
        CheckTimeReached();
    } else if (mode == SwitchMode::AfterPlayList && PlaylistFinished) {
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
    const PowerAction action = Action();
    // The program is ended by force; what it keeps must be saved now.
    if (EndsSession(action)) {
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
    switch (Mode()) {
        case SwitchMode::AtTime:
            SRClock2->SetDigitColor(strong);
            SRClock3->SetDigitColor(kSilver);
            Panel1->setEnabled(true);
            Panel2->setEnabled(false);
            break;
        case SwitchMode::AfterCountdown:
            SRClock2->SetDigitColor(kSilver);
            SRClock3->SetDigitColor(strong);
            Panel1->setEnabled(false);
            Panel2->setEnabled(true);
            break;
        case SwitchMode::AfterPlayList:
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
