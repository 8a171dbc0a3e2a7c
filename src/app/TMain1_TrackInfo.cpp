// The main window's way to the information window.
#include "app/TMain1.h"
#include "player/Player.h"
#include "playlist/TForm2.h"
#include "taginfo/TForm4.h"

TForm4* TMain1::ShowTrackInfoWindow() {
    auto* window = new TForm4(player_, tracks_, services_.dialogs, playlist_.get());
    window->show();
    return window;
}
