#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "scheduler/SwitchMode.h"

// What a condition sees of the switch and the player at one moment. Times are time values
// (days; the fraction is the time of day).
struct SwitchMoment {
    double now = 0;       // the time of day
    double target = 0;    // the upper clock: the time of day the switch acts at
    double duration = 0;  // the lower clock: the countdown's length, or the time left
    bool trackLoaded = false;
    // The play list was played to its end since the switch was armed.
    bool playListFinished = false;
};

// When the switch acts. A new condition is one new class: it tells whether the switch may be
// armed with it, where its target lies, and whether it is reached at a moment.
class SwitchCondition {
  public:
    virtual ~SwitchCondition() = default;

    // Why arming now would never act; none when the switch may be armed.
    virtual std::optional<QString> Refusal(const SwitchMoment& moment) const;
    // The condition counts down to a time of day: the clocks, the fade, the warning's seconds and
    // postponing in place count down to it. One that waits for an event does not.
    virtual bool CountsDown() const { return false; }
    // The time of day the switch acts at, fixed when it is armed; asked only of a condition that
    // counts down.
    virtual double TargetAtArming(const SwitchMoment& moment) const;
    // Reached at this moment? Asked at every tick while the switch is armed.
    virtual bool Reached(const SwitchMoment& moment) = 0;
    // The switch was armed, postponed or stopped: what earlier ticks saw counts no more.
    virtual void Reset() {}
    // The action comes after the last track of the list: warned of as that track ends.
    virtual bool EndsWithPlayList() const { return false; }
};

// The condition of each item of "Provést akci:"; none for no item chosen.
std::unique_ptr<SwitchCondition> ConditionOf(SwitchMode mode);
