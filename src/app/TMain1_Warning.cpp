// The warning before the switch acts, and postponing the action.
#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/Clock.h"
#include "playlist/TrackList.h"
#include "scheduler/ActionWarning.h"
#include "scheduler/TVarovani.h"

void TMain1::CreateWarning() {
    varovani_ = std::make_unique<TVarovani>();
    warning_ =
        std::make_unique<ActionWarning>(services_.clock, services_.notifications, *varovani_);
    connect(warning_.get(), &ActionWarning::CancelChosen, this, Handler(&TMain1::StopSwitch));
    connect(warning_.get(), &ActionWarning::PostponeChosen, this, Handler(&TMain1::PostponeSwitch));
}

void TMain1::WarnBeforeAction() {
    if (const std::optional<QString> body = WarningBody()) {
        warning_->Show(*body, QStringLiteral("Odložit o %1 min").arg(options_.postponeMinutes));
    } else if (warning_->Shown()) {
        warning_->Close();
    }
}

std::optional<QString> TMain1::WarningBody() {
    const QString action = PowerActionText(Action());
    if (action.isEmpty()) {
        return std::nullopt;
    }
    switch (Mode()) {
        case SwitchMode::AtTime:
        case SwitchMode::AfterCountdown: {
            const double remaining =
                TimeValue::Remaining(SRClock2->Value(), services_.clock.TimeOfDay());
            if (const std::optional<int> seconds =
                    WarningSecondsLeft(remaining, options_.warningSeconds)) {
                return QStringLiteral("Za %1 s: %2.").arg(QString::number(*seconds), action);
            }
            break;
        }
        case SwitchMode::AfterPlayList:
            if (LastTrackEnding()) {
                return QStringLiteral("Po této skladbě: %1.").arg(action);
            }
            break;
    }
    return std::nullopt;
}

// The last track of the list plays and ends within the warning's lead; a track whose length is
// not known yet counts from its start.
bool TMain1::LastTrackEnding() {
    if (options_.warningSeconds == 0 || !TrackLoaded() || !mp_->IsOpen() ||
        tracks_.CurrentIndex() != tracks_.Count() - 1) {
        return false;
    }
    const qint64 length = mp_->Length();
    return length <= 0 || length - mp_->Position() <= options_.warningSeconds * 1000LL;
}

void TMain1::PostponeSwitch() {
    const SwitchMode mode = Mode();
    if (Tag != 1 || mode > SwitchMode::AfterPlayList) {
        return;
    }
    const double now = services_.clock.TimeOfDay();
    // A target that has come (the play list's end, a blocked action, the wait for a track)
    // counts from now.
    const bool overdue = retry_.Waiting() || timing_.Waiting() || mode == SwitchMode::AfterPlayList;
    SRClock2->SetValue(PostponedTarget(SRClock2->Value(), now, options_.postponeMinutes, overdue));
    if (mode == SwitchMode::AfterPlayList) {
        RadioGroup1->SetItemIndex(static_cast<int>(SwitchMode::AfterCountdown));
        ShowModeWhileActive();
    }
    retry_.Stop();
    missed_.Reset();
    warning_->Close();
    fader_.Restore();
    timing_.CancelWait();
    fadeTimer_.start();
    SRClock3->SetValue(TimeValue::Remaining(SRClock2->Value(), now));
    TrayIcon->SetTip(QStringLiteral("Aktivováno, zbývá ") + longTime_.Format(SRClock3->Value()));
}

// The clocks take the colours of the mode; while the switch is active, neither takes input.
void TMain1::ShowModeWhileActive() {
    FormShow();
    Panel1->setEnabled(false);
    Panel2->setEnabled(false);
}
