// The main window's part of the settings file.
#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ShownPlace.h"
#include "platform/WindowPlace.h"
#include "playlist/TForm2.h"
#include "scheduler/Switch.h"
#include "scheduler/TNastav.h"

namespace {

const QByteArray kMain = QByteArrayLiteral("Nastaven\xED");  // "Nastavení" in Windows-1250
const QByteArray kPlayList = QByteArrayLiteral("PlayList");
const QByteArray kTime = QByteArrayLiteral("Cas");

}  // namespace

void TMain1::ReadSettings(const IniFile& ini) {
    const QString failure = ini.ReadFailure();
    if (!failure.isEmpty()) {
        // Saving into a file that could not be read would lose what it holds.
        settingsLeftAlone_ = true;
        ReportError(services_.dialogs,
                    QStringLiteral("Soubor nastavení \"%1\" nelze přečíst: %2. Program "
                                   "použije výchozí nastavení a do souboru nic nezapíše.")
                        .arg(settings_.Path(), failure));
    }
    // The user cannot resize the window, but the stored size is applied, kept on the desktop.
    const WindowPlace place =
        KeepOnDesktop(ReadPlace(ini, kMain, {100, 100, 458, 365}), DesktopArea());
    move(place.left, place.top);
    setFixedSize(InnerSize(place));
    // The radio groups take what they can show; the switch takes what they show.
    RadioGroup1->SetItemIndex(ini.ReadInteger(kMain, "Kdy", 0));
    RadioGroup2->SetItemIndex(ini.ReadInteger(kMain, "Akce", 0));
    const SwitchMode mode = SwitchModeOf(RadioGroup1->ItemIndex());
    const PowerAction action = PowerActionOf(RadioGroup2->ItemIndex());
    switch_.SetMode(mode);
    switch_.SetAction(action);
    switch_.SetOptions(SwitchOptions::Read(ini, kMain));
}

void TMain1::SaveSettings() {
    if (settingsLeftAlone_) {
        return;
    }
    // Every key in one save, and none when nothing changed.
    settings_.Refresh();
    WriteShownPlace(settings_, kMain, *this);
    settings_.WriteInteger(kMain, "Kdy", static_cast<int>(switch_.Mode()));
    settings_.WriteInteger(kMain, "Akce", static_cast<int>(switch_.Action()));
    switch_.Options().Write(settings_, kMain);
    WriteShownPlace(settings_, kPlayList, *playlist_);
    WriteShownPlace(settings_, kTime, *nastav_);
    settings_.Commit();
}
