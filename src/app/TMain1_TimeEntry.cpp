// Entry of the target time and the duration on the digital clocks.
#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "scheduler/Switch.h"
#include "scheduler/TNastav.h"

namespace {

// The digit group under x: 0 hours, 1 minutes, 2 seconds; outside the clock it stays.
int DigitGroupAt(int x, int current) {
    // Both ends count as inside: x = 0 gives hours and x = 201 gives seconds, while -1 or 202
    // keeps the current group.
    if (x < 0 || x > 201) {
        return current;
    }
    // The limits belong to the group on their left: 64 is still hours, 65 to 136 minutes, 137 the
    // first of the seconds.
    return x <= 64 ? 0 : (x <= 136 ? 1 : 2);
}

// Indexed by the result of DigitGroupAt, so the order must stay hours, minutes, seconds.
constexpr double kSteps[] = {TimeValue::kHour, TimeValue::kMinute, TimeValue::kSecond};

}  // namespace

void TMain1::SRClock2MouseMove(int x) {
    // The press handler gets no position, so the group under the last mouse move is kept here for
    // it.
    clock2Group_ = DigitGroupAt(x, clock2Group_);
}

void TMain1::SRClock3MouseMove(int x) {
    clock3Group_ = DigitGroupAt(x, clock3Group_);
}

void TMain1::SRClock2MouseDown(Qt::MouseButton button) {
    StepClock(SRClock2, clock2Group_, button);
    // Read back from the clock after StepClock, so one line serves both the stepping buttons and
    // the dialog, whose exec() returns when it closes.
    switch_.SetTarget(SRClock2->Value());
}

void TMain1::SRClock3MouseDown(Qt::MouseButton button) {
    StepClock(SRClock3, clock3Group_, button);
    switch_.SetDuration(SRClock3->Value());
}

void TMain1::StepClock(TSRClock* clock, int group, Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            clock->SetValue(clock->Value() + kSteps[group]);
            break;
        case Qt::RightButton:
            clock->SetValue(clock->Value() - kSteps[group]);
            break;
        case Qt::MiddleButton:
            nastav_->SetTime(TimeValue::Split(clock->Value()));
            nastav_->exec();
            break;
        default:
            break;
    }
}

// The switch's mode decides where the value goes, not the clock that was pressed; in the remaining
// modes it is dropped.
void TMain1::NastavChosen(double value) {
    switch (switch_.Mode()) {
        case SwitchMode::AtTime:
            switch_.SetTarget(value);
            break;
        case SwitchMode::AfterCountdown:
            switch_.SetDuration(value);
            break;
        default:
            break;
    }
}
