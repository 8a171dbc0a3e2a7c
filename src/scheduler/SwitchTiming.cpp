/*
 * Turns day-based time values into the switch's decisions, comparing whole milliseconds so that
 * floating-point error cannot tip a limit.
 */
#include "scheduler/SwitchTiming.h"

#include <algorithm>
#include <cmath>

std::optional<int> WarningSecondsLeft(double remaining, int leadSeconds) {
    const long long ms = std::llround(remaining * 86400000.0);
    if (leadSeconds <= 0 || ms > leadSeconds * 1000LL) {
        return std::nullopt;
    }
    // Rounds up: 1001 ms gives 2, 1000 ms gives 1; zero or less still gives 1.
    return std::max(1LL, (ms + 999) / 1000);
}

bool ComesOnlyTomorrow(double target, double nowTimeOfDay) {
    const long long ms = std::llround(TimeValue::Remaining(target, nowTimeOfDay) * 86400000.0);
    return ms >= 86400000 - 60000;
}

double PostponedTarget(double target, double now, int minutes, bool overdue) {
    // TimeOfDay() drops the day: 23:55 plus 10 minutes gives 00:05.
    return TimeValue::TimeOfDay((overdue ? now : target) + minutes * TimeValue::kMinute);
}

void ActionRetry::Start(double now, const QString& who) {
    due_ = now + kInterval;
    who_ = who;
}

void ActionRetry::Stop() {
    due_.reset();
    who_.clear();
}
