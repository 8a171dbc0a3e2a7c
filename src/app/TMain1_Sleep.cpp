// Falling asleep to music: the options and the notification area's menu.
#include <QToolButton>

#include "app/TMain1.h"
#include "app/TrayMenu.h"
#include "controls/TTrayIcon.h"
#include "platform/Dialogs.h"
#include "playlist/TForm2.h"
#include "scheduler/Switch.h"
#include "scheduler/TMoznosti.h"

void TMain1::CreateSleepParts() {
    connect(SpeedButton9, &QToolButton::clicked, this, Handler(&TMain1::SpeedButton9Click));
    // The callbacks fill WindowItems by position: show, options, quit. All three have the same
    // type, so a swapped pair would still compile.
    TrayIconMenu = new TrayMenu(switch_, player_, services_.dialogs,
                                {[this] { TrayIconClick(); }, [this] { SpeedButton9Click(); },
                                 [this] { SpeedButton2Click(); }},
                                this);
    TrayIcon->SetPopupMenu(TrayIconMenu);
}

void TMain1::SpeedButton9Click() {
    TMoznosti dialog(this);
    dialog.SetOptions(switch_.Options());
    // Cancelling leaves both the switch and the settings file as they were.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    switch_.SetOptions(dialog.Options());
    // SaveSettings writes what switch_.Options() returns, so the switch must hold the new options
    // before this call.
    SaveSettings();
}

void TMain1::SaveAutoPlayListBeforeExit() {
    RunWarned([this] { playlist_->SaveAutoPlayList(); });
}
