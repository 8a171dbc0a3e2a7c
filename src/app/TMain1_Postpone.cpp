// Moving the switch's action later.
#include <algorithm>

#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "platform/Clock.h"

void TMain1::PostponeSwitch(int minutes) {
    if (Tag != 1 || Mode() > SwitchMode::AfterPlayList) {
        return;
    }
    const SwitchOptions::Range range = SwitchOptions::kPostpone;
    const double step = std::clamp(minutes, range.low, range.high) * TimeValue::kMinute;
    const double now = services_.clock.TimeOfDay();
    // A target that has come (the play list's end, or the wait for a track) counts from now.
    double target = now + step;
    if (Mode() == SwitchMode::AfterPlayList) {
        RadioGroup1->SetItemIndex(static_cast<int>(SwitchMode::AfterCountdown));
        FormShow();
        Panel2->setEnabled(false);
    } else if (!timing_.Waiting()) {
        target = SRClock2->Value() + step;
    }
    fader_.Restore();
    timing_.CancelWait();
    missed_.Reset();
    SRClock2->SetValue(target);
    SRClock3->SetValue(TimeValue::Remaining(target, now));
    fadeTimer_.start();
}
