// The switch-off scheduler of the main window: activating and stopping the switch, and its tick.
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "scheduler/ActionWarning.h"
#include "scheduler/SwitchTiming.h"

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

// Why the system's answer refuses the action; none when the switch may be armed.
std::optional<QString> RefusalOf(PowerCheck answer, const QString& action) {
    switch (answer) {
        case PowerCheck::No:
            return QStringLiteral("Akci „%1“ systém nepovoluje.").arg(action);
        case PowerCheck::NotAvailable:
            return QStringLiteral("Tento počítač akci „%1“ neumí provést.").arg(action);
        case PowerCheck::Unreachable:
            return QStringLiteral("Akci „%1“ nelze provést: služba systemd-logind není dostupná.")
                .arg(action);
        case PowerCheck::Yes:
        case PowerCheck::Challenge:
        case PowerCheck::Unknown:
            break;
    }
    return std::nullopt;
}

}  // namespace

SwitchMode TMain1::Mode() const {
    return SwitchModeOf(RadioGroup1->ItemIndex());
}

PowerAction TMain1::Action() const {
    return PowerActionOf(RadioGroup2->ItemIndex());
}

void TMain1::SpustitClick() {
    // The upper clock starts at the time the window was made: pressed at once, the switch would
    // wait almost a whole day without a word.
    if (Mode() == SwitchMode::AtTime &&
        ComesOnlyTomorrow(SRClock2->Value(), services_.clock.TimeOfDay()) &&
        !services_.dialogs.Ask(this,
                               QStringLiteral("Akce proběhne až zítra v %1. Opravdu nastavit?")
                                   .arg(SRClock2->Text()))) {
        return;
    }
    ArmSwitch();
}

void TMain1::ArmSwitch() {
    // The system has not answered yet; the button waits for it too.
    if (checking_) {
        return;
    }
    const SwitchMode mode = Mode();
    if (mode == SwitchMode::AfterPlayList && !TrackLoaded()) {
        RefuseArming(
            QStringLiteral("Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla"));
        return;
    }
    // The clock shows the time of day only; a countdown that shows zero would never come.
    if (mode == SwitchMode::AfterCountdown && TimeValue::TimeOfDayMs(SRClock3->Value()) < 1000) {
        RefuseArming(
            QStringLiteral("Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla"));
        return;
    }
    CheckAction(Action());
}

// Asks the system whether it would do the action; the answer arms the switch or refuses.
void TMain1::CheckAction(PowerAction action) {
    checking_ = true;
    Spustit->setEnabled(false);
    QPointer<TMain1> self(this);
    auto answered = [self, action](PowerCheck answer) {
        if (self) {
            self->ActionChecked(action, answer);
        }
    };
    if (const std::optional<PowerRequest> request = RequestOf(action)) {
        services_.power.Check(*request, answered);
    } else {
        answered(PowerCheck::Yes);  // no action: nothing to ask, and nothing will be done
    }
}

void TMain1::ActionChecked(PowerAction action, PowerCheck answer) {
    checking_ = false;
    Spustit->setEnabled(Tag != 1);
    if (Action() != action) {
        ArmSwitch();  // another action was chosen meanwhile: ask about that one
        return;
    }
    const auto answered = qScopeGuard([this] { armingAfterThisTrack_ = false; });
    const QString text = PowerActionText(action);
    if (const std::optional<QString> refusal = RefusalOf(answer, text)) {
        RefuseArming(*refusal);
        return;
    }
    if (WaitingGaveUp()) {
        qWarning("Somnivo: pozdější spuštění už na odpověď nečekalo, vypínač se nenastaví.");
        waiting_.reset();
        return;
    }
    try {
        Arm(answer == PowerCheck::Challenge);
    } catch (const AppError& error) {
        // The switch is active all the same; the settings could not be kept.
        AnswerWaiting();
        ReportError(services_.dialogs, error.Text());
    }
    AnswerWaiting();
    if (answer == PowerCheck::Challenge) {
        services_.dialogs.ShowMessage(this, QStringLiteral("Systém bude pro akci „%1“ chtít heslo. "
                                                           "Pokud u počítače nikdo nebude, akce "
                                                           "se neprovede.")
                                                .arg(text));
    }
}

// The switch stays at rest. Standard error keeps the word too, for a start from a script that
// nobody watches.
void TMain1::RefuseArming(const QString& text) {
    AnswerWaiting(text);
    qWarning("%s", qPrintable(text));
    services_.dialogs.ShowMessage(this, text);
}

void TMain1::Arm(bool interactive) {
    if (Mode() == SwitchMode::AfterCountdown) {
        SRClock2->SetValue(services_.clock.TimeOfDay() + TimeValue::TimeOfDay(SRClock3->Value()));
    }
    // Only a wrap after arming counts: an earlier one would fire at once.
    if (Mode() == SwitchMode::AfterPlayList) {
        PlaylistFinished = false;
    }
    interactive_ = interactive;
    ++attempt_;
    acting_ = false;
    blockedText_.clear();
    retry_.Stop();
    warning_->Close();
    ShowActive();
    FollowIdleReasons();
    ArmSleep();
    WarnBeforeAction();
    SaveSettings();
}

void TMain1::ShowActive() {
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
}

void TMain1::StopSwitch() {
    StopSleep();
    Tag = 0;
    missed_.Reset();
    retry_.Stop();
    warning_->Close();
    RadioGroup1->setEnabled(true);
    RadioGroup2->setEnabled(true);
    Spustit->setEnabled(true);
    Zastavit->setEnabled(false);
    Spustit->setText(QStringLiteral("Aktivovat vypínač"));
    Zastavit->setText(QStringLiteral("Zastaveno"));
    TrayIcon->SetTip(QStringLiteral("Zastaveno"));
    FormShow();
    FollowIdleReasons();
}

void TMain1::Timer1Timer() {
    FollowIdleReasons();
    if (Tag != 1) {
        return;
    }
    if (retry_.Waiting()) {
        WaitForRetry();
        return;
    }
    if (WaitingForTrack()) {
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
    if (Tag == 1) {
        WarnBeforeAction();
    }
}

void TMain1::CheckTimeReached() {
    const double target = SRClock2->Value();
    const double now = services_.clock.TimeOfDay();
    const double remaining = TimeValue::Remaining(target, now);
    SRClock3->SetValue(remaining);
    const bool reached = longTime_.Format(target) == longTime_.Format(now);
    if ((missed_.Passed(target, now, remaining) || reached) && ActionComesNow()) {
        PerformAction();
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
