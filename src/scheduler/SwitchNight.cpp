// The switch at night: someone still at the computer postpones the action, the computer's own
// sleep holds it, and the place the music stopped at is kept for the next Play.
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/SleepWatch.h"
#include "scheduler/Presence.h"
#include "scheduler/Switch.h"
#include "scheduler/SwitchPlayer.h"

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
void Switch::PostponeForPresence() {
    Postpone();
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
    fadeTimer_.start();
}

void Switch::KeepPlaceIfAsked() {
    if (options_.resumeWhereStopped) {
        player_.KeepPlace();
    }
}
