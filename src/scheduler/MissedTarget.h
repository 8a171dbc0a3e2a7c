#pragma once

#include <optional>

// Notices a target second that no tick saw because the program was held up between two ticks,
// so the action comes now instead of a whole day later. A gap of a minute or more (the computer
// was suspended) is not taken as a hold-up.
class MissedTarget {
  public:
    // Forget the previous tick; called whenever the switch is activated or stopped.
    void Reset() { previous_.reset(); }

    // Records this tick and tells whether the target passed since the previous one: the previous
    // tick saw less than a minute left, this one sees more, the target is the same and the ticks
    // are less than a minute apart.
    bool Passed(double target, double nowTimeOfDay, double remaining);

  private:
    struct Tick {
        double target;
        double now;
        double remaining;
    };
    std::optional<Tick> previous_;
};
