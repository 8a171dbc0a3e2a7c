// The conditions of the items of "Provést akci:".
#include "scheduler/MissedTarget.h"
#include "scheduler/SwitchCondition.h"
#include "scheduler/TimeValue.h"

std::optional<QString> SwitchCondition::Refusal(const SwitchMoment&) const {
    return std::nullopt;
}

double SwitchCondition::TargetAtArming(const SwitchMoment& moment) const {
    return moment.target;
}

namespace {

// At the time of day on the upper clock: reached when the clock shows the target's second, or
// when a tick held up past it noticed that it passed.
class AtTime : public SwitchCondition {
  public:
    bool CountsDown() const override { return true; }
    bool Reached(const SwitchMoment& moment) override {
        const double remaining = TimeValue::Remaining(moment.target, moment.now);
        const bool shown =
            TimeValue::ShownSecond(moment.target) == TimeValue::ShownSecond(moment.now);
        return missed_.Passed(moment.target, moment.now, remaining) || shown;
    }
    void Reset() override { missed_.Reset(); }

  private:
    MissedTarget missed_;
};

// Once the duration on the lower clock has run out: the target is now and that duration.
class AfterCountdown : public AtTime {
  public:
    std::optional<QString> Refusal(const SwitchMoment& moment) const override {
        // The clock shows the time of day only; a countdown that shows zero would never come.
        if (TimeValue::TimeOfDayMs(moment.duration) < 1000) {
            return QStringLiteral(
                "Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla");
        }
        return std::nullopt;
    }
    double TargetAtArming(const SwitchMoment& moment) const override {
        return moment.now + TimeValue::TimeOfDay(moment.duration);
    }
};

// Once the play list has been played to its end.
class AfterPlayList : public SwitchCondition {
  public:
    std::optional<QString> Refusal(const SwitchMoment& moment) const override {
        if (!moment.trackLoaded) {
            return QStringLiteral(
                "Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla");
        }
        return std::nullopt;
    }
    bool Reached(const SwitchMoment& moment) override { return moment.playListFinished; }
    bool EndsWithPlayList() const override { return true; }
};

}  // namespace

std::unique_ptr<SwitchCondition> ConditionOf(SwitchMode mode) {
    switch (mode) {
        case SwitchMode::AtTime:
            return std::make_unique<AtTime>();
        case SwitchMode::AfterCountdown:
            return std::make_unique<AfterCountdown>();
        case SwitchMode::AfterPlayList:
            return std::make_unique<AfterPlayList>();
    }
    return nullptr;
}
