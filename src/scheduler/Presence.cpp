/*
 * Polls the desktop's idle time while a watch runs and reports the first input since it began. Ask
 * sends one question at a time, and Answered weighs the reply against the length of the watch.
 */
#include "scheduler/Presence.h"

#include <QPointer>
#include <cmath>

#include "platform/Clock.h"
#include "platform/IdleTime.h"

namespace {

constexpr double kMsPerDay = 86400000.0;
// The desktop's idle counter and the program's clock are read at slightly different moments.
constexpr qint64 kToleranceMs = 200;

}  // namespace

Presence::Presence(const Clock& clock, IdleTime& idle) : clock_(clock), idle_(idle) {
    poll_.setInterval(1000);
    connect(&poll_, &QTimer::timeout, this, &Presence::Ask);
}

void Presence::Watch() {
    if (Watching()) {
        return;
    }
    since_ = clock_.Now();
    ++watch_;
    poll_.start();
}

void Presence::StopWatching() {
    since_.reset();
    poll_.stop();
}

void Presence::Ask() {
    if (asking_ || !Watching()) {
        return;
    }
    asking_ = true;
    QPointer<Presence> self(this);
    const int watch = watch_;
    idle_.Ask([self, watch](std::optional<qint64> idleMs) {
        if (self) {
            self->Answered(watch, idleMs);
        }
    });
}

void Presence::Answered(int watch, std::optional<qint64> idleMs) {
    // Cleared before the checks, so that even an outdated answer lets the next poll ask.
    asking_ = false;
    if (watch != watch_ || !Watching() || !idleMs) {
        return;
    }
    const auto watchedMs = static_cast<qint64>(std::llround((clock_.Now() - *since_) * kMsPerDay));
    // After 10000 ms of watching, 9700 ms idle means input came; 9850 ms is within the tolerance.
    if (*idleMs + kToleranceMs < watchedMs) {
        StopWatching();
        Q_EMIT Noticed();
    }
}
