#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "scheduler/TimeValue.h"

// The whole seconds left until the action, rounded up, when `remaining` (a time value) lies
// within the lead of the warning; none before that or when the warning is off.
std::optional<int> WarningSecondsLeft(double remaining, int leadSeconds);

// The target's time of day came less than a minute ago, so the switch would act only a day later:
// the next occurrence is 23 h 59 min or more away.
bool ComesOnlyTomorrow(double target, double nowTimeOfDay);

// The target's time of day `minutes` later; an overdue target moves from `now` instead.
double PostponedTarget(double target, double now, int minutes, bool overdue);

// Waiting for a blocked action: it is tried again a minute after each refusal.
class ActionRetry {
  public:
    static constexpr double kInterval = TimeValue::kMinute;

    // `now` is a point in time (date and time of day); `who` holds the lock, empty when unknown.
    void Start(double now, const QString& who);
    void Stop();
    bool Waiting() const { return due_.has_value(); }
    bool Due(double now) const { return due_ && now >= *due_; }
    const QString& Who() const { return who_; }

  private:
    std::optional<double> due_;
    QString who_;
};
