// Falling asleep to music: the player as the switch sees it, the options and the notification
// area's menu.
#include <QToolButton>

#include "app/TMain1.h"
#include "app/TrayMenu.h"
#include "controls/TTrayIcon.h"
#include "platform/Dialogs.h"
#include "playlist/TForm2.h"
#include "playlist/TrackList.h"
#include "scheduler/Switch.h"
#include "scheduler/SwitchPlayer.h"
#include "scheduler/TMoznosti.h"

class TMain1::PlayerForSwitch : public SwitchPlayer {
  public:
    explicit PlayerForSwitch(TMain1& main) : main_(main) {}

    TrackNow PlayingTrack() override { return main_.PlayingTrack(); }
    bool TrackLoaded() override { return main_.TrackLoaded(); }
    bool Playing() override { return main_.IsPlaying(); }
    bool LastTrackEndsWithin(int seconds) override { return main_.LastTrackEndsWithin(seconds); }
    double StreamVolume() override { return main_.mp_->StreamVolume(); }
    void SetStreamVolume(double volume) override { main_.mp_->SetStreamVolume(volume); }
    void StopPlaying() override { main_.StopClick(); }

  private:
    TMain1& main_;
};

std::unique_ptr<SwitchPlayer> TMain1::MakePlayerForSwitch() {
    return std::make_unique<PlayerForSwitch>(*this);
}

void TMain1::CreateSleepParts() {
    connect(SpeedButton9, &QToolButton::clicked, this, Handler(&TMain1::SpeedButton9Click));
    TrayMenu::Handlers handlers;
    handlers.state = [this] {
        return TrayMenu::State{IsPlaying(), switch_->IsActive(),
                               switch_->Options().postponeMinutes};
    };
    handlers.show = [this] { TrayIconClick(); };
    handlers.afterThisTrack = [this] { switch_->ArmAfterThisTrack(); };
    handlers.postpone = [this] { switch_->Postpone(); };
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
    dialog.SetOptions(switch_->Options());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    switch_->SetOptions(dialog.Options());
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

// The last track of the list plays and ends within the lead; a track whose length is not known
// yet counts from its start.
bool TMain1::LastTrackEndsWithin(int seconds) {
    if (!TrackLoaded() || !mp_->IsOpen() || tracks_.CurrentIndex() != tracks_.Count() - 1) {
        return false;
    }
    const qint64 length = mp_->Length();
    return length <= 0 || length - mp_->Position() <= seconds * 1000LL;
}

void TMain1::SaveAutoPlayListBeforeExit() {
    RunWarned([this] { playlist_->SaveAutoPlayList(); });
}
