// The switch's action: the warning before it, the fade and the wait for the track on the way,
// asking the system for it, and what its answer brings. The switch stops before each request; a
// blocked request sets it again, waiting for the program that blocks it, and asks again every
// minute until the system does it or the user stops the switch.
#include <QPointer>

#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "scheduler/ActionWarning.h"
#include "scheduler/Switch.h"
#include "scheduler/SwitchPlayer.h"

namespace {

const QString kWaitingFor = QStringLiteral("Čeká se na: ");

// The system's own words, for whoever looks into why, go to standard error only.
void LogPowerError(const QString& text, const QString& error) {
    qWarning("%s (%s)", qPrintable(text), qPrintable(error));
}

}  // namespace

void Switch::PerformAction() {
    if (!fader_.Fading()) {
        KeepPlaceIfAsked();
    }
    if (StartGrace()) {
        return;
    }
    EndFadeAtAction();
    Stop();
    PerformChosenAction();
}

// A faded player would sound again at full volume once put back: it stops first.
void Switch::EndFadeAtAction() {
    fadeTimer_.stop();
    if (fader_.Fading()) {
        player_.StopPlaying();
    }
    fader_.Restore();
}

void Switch::PerformChosenAction() {
    const PowerAction action = action_;
    if (!RequestOf(action)) {
        // The program's own action: the music stops, the computer is left alone.
        if (InfoOf(action) != nullptr) {
            player_.StopPlaying();
            FollowIdleReasons();
        }
        return;
    }
    if (EndsSession(action)) {
        Q_EMIT SessionEnding();
    }
    acting_ = true;
    SetState(State::Acting);
    FollowIdleReasons();
    const int attempt = ++attempt_;
    QPointer<Switch> self(this);
    PerformPowerAction(power_, action, interactive_,
                       [self, attempt, action](const PowerOutcome& outcome) {
                           if (self) {
                               self->ActionAnswered(attempt, action, outcome);
                           }
                       });
}

void Switch::ActionAnswered(int attempt, PowerAction action, const PowerOutcome& outcome) {
    // An answer about a request the user has since overtaken changes nothing of the switch.
    const bool current = attempt == attempt_;
    if (current) {
        acting_ = false;
        if (state_ == State::Acting) {
            SetState(State::Stopped);
        }
        FollowIdleReasons();
    }
    switch (outcome.kind) {
        case PowerOutcome::Kind::Done:
            break;
        case PowerOutcome::Kind::Refused:
            ReportRefused(QStringLiteral("Akci „%1“ systém odmítl: %2")
                              .arg(PowerActionText(action), outcome.reason),
                          outcome.error);
            break;
        case PowerOutcome::Kind::Blocked:
            if (current && !IsActive()) {
                WaitForBlocker(outcome);
            }
            break;
    }
}

void Switch::WaitForBlocker(const PowerOutcome& outcome) {
    const QString who = outcome.who.isEmpty() ? QStringLiteral("neznámý program") : outcome.who;
    const QString why = outcome.why.isEmpty() ? outcome.reason : outcome.why;
    ReportBlocked(QStringLiteral("Akci blokuje %1: %2").arg(who, why), outcome.error);
    ShowActive(State::Blocked);
    retry_.Start(clock_.Now(), who);
    SetTip(kWaitingFor + who);
    FollowIdleReasons();
}

void Switch::WaitForRetry() {
    SetTip(kWaitingFor + retry_.Who());
    if (retry_.Due(clock_.Now())) {
        PerformAction();
    }
}

// Told once for each blocker, in one notification that the next one replaces.
void Switch::ReportBlocked(const QString& text, const QString& error) {
    if (text == blockedText_) {
        return;
    }
    blockedText_ = text;
    LogPowerError(text, error);
    QPointer<Switch> self(this);
    notifications_.Notify(blockedNotice_, Notice{text, true, {}}, [self](uint id) {
        if (self && id != 0) {
            self->blockedNotice_ = id;
        }
    });
}

// Where the desktop shows no notifications, the user learns it from a message box: nobody may
// come back to a computer that did not switch off and never hear why.
void Switch::ReportRefused(const QString& text, const QString& error) {
    LogPowerError(text, error);
    Tell(Notice{text, true, {}});
}

void Switch::Tell(const Notice& notice) {
    QPointer<Switch> self(this);
    notifications_.Notify(0, notice, [self, text = notice.body](uint id) {
        if (self && id == 0) {
            Q_EMIT self->Told(text);
        }
    });
}

void Switch::FollowIdleReasons() {
    idle_.Follow(IsActive(), player_.IsPlaying(), acting_);
}

void Switch::WarnBeforeAction() {
    const std::optional<QString> body = WarningBody();
    if (body) {
        warning_->Show(*body, QStringLiteral("Odložit o %1 min").arg(options_.postponeMinutes));
    } else if (warning_->Shown()) {
        warning_->Close();
    }
    FollowPresence(body.has_value());
}

std::optional<QString> Switch::WarningBody() {
    const QString action = PowerActionText(action_);
    if (action.isEmpty() || !condition_) {
        return std::nullopt;
    }
    if (CountsDown()) {
        // The warning runs until the action, also over a wait after the music.
        const double remaining = TimeValue::Remaining(target_, clock_.TimeOfDay()) +
                                 (GraceApplies() ? options_.graceMinutes * TimeValue::kMinute : 0);
        if (const std::optional<int> seconds =
                WarningSecondsLeft(remaining, options_.warningSeconds)) {
            return QStringLiteral("Za %1 s: %2.").arg(QString::number(*seconds), action);
        }
    } else if (condition_->EndsWithPlayList() && options_.warningSeconds > 0 &&
               player_.LastTrackEndsWithin(options_.warningSeconds)) {
        return QStringLiteral("Po této skladbě: %1.").arg(action);
    }
    return std::nullopt;
}

void Switch::ArmSleep() {
    timing_.Arm(options_, player_.PlayingTrack(), armingAfterThisTrack_);
    FollowFade();
}

void Switch::FollowFade() {
    if (!fadeTimer_.isActive() && IsActive() && CountsDown() && !asleep_ && !inGrace_ &&
        FadeNear()) {
        fadeTimer_.start();
    }
}

// Near enough that the switch's own tick, once a second at the slowest, could start it late.
bool Switch::FadeNear() {
    constexpr double kLookAheadSeconds = 2.5;
    const double remaining = TimeValue::Remaining(target_, clock_.TimeOfDay());
    return timing_.SecondsBeforeFade(remaining, player_.PlayingTrack()) < kLookAheadSeconds;
}

void Switch::StopSleep() {
    fadeTimer_.stop();
    fader_.Restore();
    timing_.CancelWait();
}

bool Switch::ActionComesNow() {
    if (timing_.TimeCame(player_.PlayingTrack())) {
        return true;
    }
    WaitingForTrack();
    return false;
}

// The clock stands at zero while the action waits for the end of the track.
bool Switch::WaitingForTrack() {
    if (!timing_.Waiting()) {
        return false;
    }
    duration_ = 0;
    SetState(State::WaitingForTrack);
    SetTip(QStringLiteral("Čeká se na konec skladby"));
    if (timing_.WaitOver(player_.PlayingTrack())) {
        PerformAction();
    }
    return true;
}

void Switch::FadeTick() {
    if (!IsActive() || !CountsDown()) {
        fader_.Restore();
        return;
    }
    if (asleep_ || inGrace_) {
        return;
    }
    const bool fading = fader_.Fading();
    const double remaining = TimeValue::Remaining(target_, clock_.TimeOfDay());
    fader_.Apply(timing_.Level(remaining, player_.PlayingTrack()));
    if (!fading && fader_.Fading()) {
        KeepPlaceIfAsked();
    }
    if (!fader_.Fading() && !FadeNear()) {
        fadeTimer_.stop();  // the music stopped or moved away from the end
    }
}
