// The switch-off scheduler of the main window: the view of the switch, and the controls that
// choose and drive it.
#include <QPushButton>

#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "scheduler/Switch.h"

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

}  // namespace

void TMain1::ConnectSwitch() {
    connect(&switch_, &Switch::Changed, this, Handler(&TMain1::ShowSwitch));
    connect(&switch_, &Switch::CountdownChanged, this, Handler(&TMain1::ShowClocks));
    connect(&switch_, &Switch::TipChanged, this,
            [this](const QString& tip) { TrayIcon->SetTip(tip); });
    const auto tell = [this](const QString& text) { services_.dialogs.ShowMessage(this, text); };
    connect(&switch_, &Switch::Refused, this, Reported(services_.dialogs, tell));
    connect(&switch_, &Switch::Told, this, Reported(services_.dialogs, tell));
    connect(&switch_, &Switch::Failed, this,
            [this](const QString& text) { ReportError(services_.dialogs, text); });
    // The switch is active all the same when the settings cannot be kept.
    connect(&switch_, &Switch::ArmedNow, this, Handler(&TMain1::SaveSettings));
    connect(&switch_, &Switch::SessionEnding, this, Handler(&TMain1::SaveAutoPlayListBeforeExit));
}

void TMain1::SpustitClick() {
    // The upper clock starts at the time the window was made: pressed at once, the switch would
    // wait almost a whole day without a word.
    if (switch_.Mode() == SwitchMode::AtTime &&
        ComesOnlyTomorrow(switch_.Target(), services_.clock.TimeOfDay()) &&
        !services_.dialogs.Ask(this,
                               QStringLiteral("Akce proběhne až zítra v %1. Opravdu nastavit?")
                                   .arg(SRClock2->Text()))) {
        return;
    }
    switch_.Arm();
}

void TMain1::ZastavitClick() {
    switch_.Stop();
}

void TMain1::Timer1Timer() {
    AimTick();
    switch_.Tick();
    SRClock1->Renew();
}

void TMain1::RadioGroup1Click() {
    switch_.SetMode(SwitchModeOf(RadioGroup1->ItemIndex()));
}

void TMain1::RadioGroup2Click() {
    switch_.SetAction(PowerActionOf(RadioGroup2->ItemIndex()));
}

void TMain1::ShowSwitch() {
    const bool active = switch_.IsActive();
    RadioGroup1->SetItemIndex(static_cast<int>(switch_.Mode()));
    RadioGroup2->SetItemIndex(static_cast<int>(switch_.Action()));
    RadioGroup1->setEnabled(!active);
    RadioGroup2->setEnabled(!active);
    Spustit->setEnabled(!active && !switch_.IsChecking());
    Zastavit->setEnabled(active);
    Spustit->setText(active ? QStringLiteral("Aktivováno") : QStringLiteral("Aktivovat vypínač"));
    Zastavit->setText(active ? QStringLiteral("Zastavit") : QStringLiteral("Zastaveno"));
    ShowClocks();
    FormShow();
}

void TMain1::ShowClocks() {
    if (SRClock2->Value() != switch_.Target()) {
        SRClock2->SetValue(switch_.Target());
    }
    if (SRClock3->Value() != switch_.Duration()) {
        SRClock3->SetValue(switch_.Duration());
    }
}

// The clocks take the colours of the mode; while the switch is active, neither takes input.
void TMain1::FormShow() {
    const QColor strong = palette().color(QPalette::Active, QPalette::Highlight);
    const bool active = switch_.IsActive();
    switch (switch_.Mode()) {
        case SwitchMode::AtTime:
            SRClock2->SetDigitColor(strong);
            SRClock3->SetDigitColor(kSilver);
            Panel1->setEnabled(!active);
            Panel2->setEnabled(false);
            break;
        case SwitchMode::AfterCountdown:
            SRClock2->SetDigitColor(kSilver);
            SRClock3->SetDigitColor(strong);
            Panel1->setEnabled(false);
            Panel2->setEnabled(!active);
            break;
        case SwitchMode::AfterPlayList:
            SRClock2->SetDigitColor(kSilver);
            SRClock3->SetDigitColor(kSilver);
            Panel1->setEnabled(false);
            Panel2->setEnabled(false);
            break;
        default:
            Panel1->setEnabled(!active && Panel1->isEnabled());
            Panel2->setEnabled(!active && Panel2->isEnabled());
            break;
    }
}
