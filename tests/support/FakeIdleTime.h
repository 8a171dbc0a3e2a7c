#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/IdleTime.h"

// The desktop's idle time as the test tells it: each question waits until Answer().
class FakeIdleTime : public IdleTime {
  public:
    void Ask(Answered answered) override {
        ++asked;
        waiting.push_back(std::move(answered));
    }
    // Answers every question asked so far with `idleMs`, none for a desktop that cannot tell.
    void Answer(std::optional<qint64> idleMs) {
        for (const Answered& answered : std::exchange(waiting, {})) {
            answered(idleMs);
        }
    }

    int asked = 0;
    std::vector<Answered> waiting;
};
