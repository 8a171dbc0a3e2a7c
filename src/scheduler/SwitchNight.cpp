// The switch at night: someone still at the computer postpones the action, the computer's own
// sleep holds it, and the place the music stopped at is kept for the next Play.
#include <cmath>

#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/SleepWatch.h"
#include "scheduler/Presence.h"
#include "scheduler/Switch.h"
#include "scheduler/SwitchPlayer.h"
#include "scheduler/SwitchTiming.h"

void Switch::WatchPresence(IdleTime& idle) {
    presence_ = std::make_unique<Presence>(clock_, idle);
    connect(presence_.get(), &Presence::Noticed, this, &Switch::PostponeForPresence);
}

// A warning lead of 0 shows no warning, so nothing is ever postponed.
void Switch::FollowPresence(bool warning) {
    if (!presence_) {
        return;
    }
    if (warning && options_.activityPostpones) {
        presence_->Watch();
    } else {
        presence_->StopWatching();
    }
}

void Switch::NoteActivity() {
    if (IsActive() && IsWarning() && options_.activityPostpones) {
        PostponeForPresence();
    }
}

// Told once for each postponement; without a notification server, in the program's own words.
// Someone awake in the wait after the music hears it again where it stopped.
void Switch::PostponeForPresence() {
    const bool musicStopped = inGrace_;
    Postpone();
    if (musicStopped) {
        player_.ResumePlaying();
    }
    const QString text =
        QStringLiteral("Jste u počítače – akce odložena o %1 min.").arg(options_.postponeMinutes);
    Tell(Notice{text, false, {}, true});
}

void Switch::WatchSleep(SleepWatch& sleep) {
    connect(&sleep, &SleepWatch::GoingToSleep, this, &Switch::GoingToSleep);
    connect(&sleep, &SleepWatch::WokenUp, this, &Switch::WokenUp);
}

void Switch::GoingToSleep() {
    asleep_ = true;
    fadeTimer_.stop();
    sleptAt_ = clock_.Now();
    leftAtSleep_.reset();
    if (IsActive() && CountsDown()) {
        leftAtSleep_ = TimeValue::Remaining(target_, clock_.TimeOfDay());
    }
}

// Acting a day later at the same time would surprise someone who has long forgotten the switch:
// a target that passed in the sleep stops it. One still ahead counts on from the wall clock.
void Switch::WokenUp() {
    asleep_ = false;
    if (!IsActive() || !leftAtSleep_) {
        return;
    }
    if (clock_.Now() - sleptAt_ >= *leftAtSleep_) {
        Stop();
        Tell(Notice{
            QStringLiteral("Počítač spal v čase akce, vypínač byl zastaven."), false, {}, true});
        return;
    }
    FollowFade();
}

void Switch::KeepPlaceIfAsked() {
    if (options_.resumeWhereStopped) {
        player_.KeepPlace();
    }
}

// A wait after the music applies to an action of the system's while music is loaded.
bool Switch::GraceApplies() const {
    return !inGrace_ && options_.graceMinutes > 0 && RequestOf(action_) && player_.TrackLoaded();
}

// The action's time has come: with a wait after the music, the music stops now and the action
// comes the options' minutes later, counted down as a countdown is.
bool Switch::StartGrace() {
    if (!GraceApplies()) {
        return false;
    }
    EndFadeAtAction();
    if (player_.TrackLoaded()) {
        player_.StopPlaying();
    }
    inGrace_ = true;
    const double now = clock_.TimeOfDay();
    target_ = PostponedTarget(target_, now, options_.graceMinutes, true);
    mode_ = SwitchMode::AfterCountdown;
    condition_ = ConditionOf(mode_);
    timing_.CancelWait();
    duration_ = TimeValue::Remaining(target_, now);
    state_ = State::Armed;
    FollowIdleReasons();
    Q_EMIT Changed();
    ShowCountdownTip();
    return true;
}

void Switch::ShowCountdownTip() {
    if (!inGrace_) {
        SetTip(QStringLiteral("Aktivováno, zbývá ") + longTime_.Format(duration_));
        return;
    }
    SetTip(QStringLiteral("Hudba zastavena, akce za ") +
           TimeValue::MinutesText(std::llround(duration_ / TimeValue::kSecond)));
}
