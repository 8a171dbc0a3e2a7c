// Falling asleep to music: the fade-out before the action, finishing the track, the options and
// the notification area's menu.
#include <QToolButton>
#include <cmath>

#include "app/TMain1.h"
#include "app/TrayMenu.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "scheduler/TMoznosti.h"

namespace {

// Four and more steps a second: a fade heard as smooth.
constexpr int kFadeTickMs = 200;

}  // namespace

void TMain1::CreateSleepParts() {
    connect(SpeedButton9, &QToolButton::clicked, this, Handler(&TMain1::SpeedButton9Click));
    fadeTimer_.setInterval(kFadeTickMs);
    connect(&fadeTimer_, &QTimer::timeout, this, Handler(&TMain1::FadeTick));
    TrayMenu::Handlers handlers;
    handlers.state = [this] {
        return TrayMenu::State{IsPlaying(), Tag == 1, options_.postponeMinutes};
    };
    handlers.show = [this] { TrayIconClick(); };
    handlers.afterThisTrack = [this] { SwitchOffAfterThisTrack(); };
    handlers.postpone = [this] { PostponeSwitch(); };
    handlers.stop = [this] { ZastavitClick(); };
    handlers.options = [this] { SpeedButton9Click(); };
    handlers.quit = [this] { SpeedButton2Click(); };
    for (std::function<void()>* handler :
         {&handlers.show, &handlers.afterThisTrack, &handlers.postpone, &handlers.stop,
          &handlers.options, &handlers.quit}) {
        *handler = Reported(services_.dialogs, std::move(*handler));
    }
    TrayIconMenu = new TrayMenu(std::move(handlers), this);
    TrayIcon->SetPopupMenu(TrayIconMenu);
}

void TMain1::SpeedButton9Click() {
    TMoznosti dialog(this);
    dialog.SetOptions(options_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    options_ = dialog.Options();
    SaveSettings();
}

TrackNow TMain1::PlayingTrack() {
    TrackNow track;
    if (!TrackLoaded()) {
        return track;
    }
    track.playing = IsPlaying();
    track.file = MP().NativeFileName();
    track.positionMs = MP().Position();
    track.lengthMs = KnownLength();
    track.ended = MP().Ended();
    return track;
}

void TMain1::SwitchOffAfterThisTrack() {
    const TrackNow track = PlayingTrack();
    if (!track.playing) {
        return;
    }
    if (track.lengthMs <= 0) {
        services_.dialogs.ShowMessage(
            this, QStringLiteral("Délka skladby ještě není známa, zkuste to za chvíli."));
        return;
    }
    const double seconds = std::ceil((track.lengthMs - track.positionMs) / 1000.0);
    // The system's answer arms the switch later; the mark waits for it.
    armingAfterThisTrack_ = true;
    ArmSwitchAs(SwitchMode::AfterCountdown,
                services_.clock.Today() + std::max(1.0, seconds) * TimeValue::kSecond,
                std::nullopt);
    if (!checking_) {
        armingAfterThisTrack_ = false;
    }
}

void TMain1::ArmSleep() {
    timing_.Arm(options_, PlayingTrack(), armingAfterThisTrack_);
    if (Mode() < SwitchMode::AfterPlayList) {
        fadeTimer_.start();
    }
}

void TMain1::StopSleep() {
    fadeTimer_.stop();
    fader_.Restore();
    timing_.CancelWait();
}

bool TMain1::ActionComesNow() {
    if (timing_.TimeCame(PlayingTrack())) {
        return true;
    }
    WaitingForTrack();
    return false;
}

// The clock stands at zero while the action waits for the end of the track.
bool TMain1::WaitingForTrack() {
    if (!timing_.Waiting()) {
        return false;
    }
    SRClock3->SetValue(0);
    TrayIcon->SetTip(QStringLiteral("Čeká se na konec skladby"));
    if (timing_.WaitOver(PlayingTrack())) {
        PerformAction();
    }
    return true;
}

void TMain1::FadeTick() {
    if (Tag != 1 || Mode() >= SwitchMode::AfterPlayList) {
        fader_.Restore();
        return;
    }
    const double remaining = TimeValue::Remaining(SRClock2->Value(), services_.clock.TimeOfDay());
    fader_.Apply(timing_.Level(remaining, PlayingTrack()));
}

// A faded player would sound again at full volume once put back: it stops first.
void TMain1::EndFadeAtAction() {
    fadeTimer_.stop();
    if (fader_.Fading()) {
        StopClick();
    }
    fader_.Restore();
}
