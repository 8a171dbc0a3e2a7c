#pragma once

#include <memory>

#include "platform/Power.h"

// Keeps the system from suspending on idle while the switch is set and while music plays, each
// with its own reason, and lets both go while an action is being asked for.
class IdleInhibitors {
  public:
    explicit IdleInhibitors(Power& power) : power_(power) {}

    // Takes or lets go of each lock as its reason now stands.
    void Follow(bool switchSet, bool playing, bool acting);

  private:
    void Hold(std::unique_ptr<PowerLock>& lock, bool wanted, const QString& why);

    Power& power_;
    std::unique_ptr<PowerLock> switchLock_;
    std::unique_ptr<PowerLock> musicLock_;
};
