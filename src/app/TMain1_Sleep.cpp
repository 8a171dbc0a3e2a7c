// Falling asleep to music: the options and the notification area's menu.
#include <QToolButton>

#include "app/TMain1.h"
#include "app/TrayMenu.h"
#include "controls/TTrayIcon.h"
#include "platform/Dialogs.h"
#include "player/Player.h"
#include "playlist/TForm2.h"
#include "playlist/TrackList.h"
#include "scheduler/Switch.h"
#include "scheduler/TMoznosti.h"

void TMain1::CreateSleepParts() {
    connect(SpeedButton9, &QToolButton::clicked, this, Handler(&TMain1::SpeedButton9Click));
    TrayMenu::Handlers handlers;
    handlers.state = [this] {
        return TrayMenu::State{player_.IsPlaying(), switch_->IsActive(),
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

void TMain1::SaveAutoPlayListBeforeExit() {
    RunWarned([this] { playlist_->SaveAutoPlayList(); });
}
