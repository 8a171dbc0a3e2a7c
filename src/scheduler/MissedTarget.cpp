/*
 * Compares each tick with the one before to find a target that fell between them.
 */
#include "scheduler/MissedTarget.h"

#include "scheduler/TimeValue.h"

bool MissedTarget::Passed(double target, double nowTimeOfDay, double remaining) {
    const std::optional<Tick> previous = previous_;
    previous_ = Tick{target, nowTimeOfDay, remaining};
    if (!previous || previous->target != target) {
        return false;
    }
    double gap = nowTimeOfDay - previous->now;
    if (gap < 0) {
        // Over midnight, 0.9999 to 0.0001 is a gap of 0.0002.
        gap += 1;
    }
    return previous->remaining < TimeValue::kMinute && remaining > previous->remaining &&
           gap < TimeValue::kMinute;
}
