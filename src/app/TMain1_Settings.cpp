// The main window's part of the settings file.
#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "platform/IniFile.h"
#include "platform/ShownPlace.h"
#include "platform/WindowPlace.h"
#include "playlist/TForm2.h"
#include "scheduler/TNastav.h"

namespace {

const QByteArray kMain = QByteArrayLiteral("Nastaven\xED");  // "Nastavení" in Windows-1250
const QByteArray kPlayList = QByteArrayLiteral("PlayList");
const QByteArray kTime = QByteArrayLiteral("Cas");

}  // namespace

void TMain1::ReadSettings() {
    const IniFile ini(settingsFile_);
    // The user cannot resize the window, but the stored size is applied as it is.
    const WindowPlace place = ReadPlace(ini, kMain, {100, 100, 458, 365});
    move(place.left, place.top);
    setFixedSize(InnerSize(place));
    RadioGroup1->SetItemIndex(ini.ReadInteger(kMain, "Kdy", 0));
    RadioGroup2->SetItemIndex(ini.ReadInteger(kMain, "Akce", 0));
}

void TMain1::SaveSettings() {
    IniFile ini(settingsFile_);
    WriteShownPlace(ini, kMain, *this);
    ini.WriteInteger(kMain, "Kdy", RadioGroup1->ItemIndex());
    ini.WriteInteger(kMain, "Akce", RadioGroup2->ItemIndex());
    WriteShownPlace(ini, kPlayList, *playlist_);
    WriteShownPlace(ini, kTime, *nastav_);
}
