// The main window's way to the information window, and the information window's way to the
// player's own file.
#include "app/TMain1.h"
#include "playlist/TForm2.h"
#include "taginfo/TForm4.h"

TForm4* TMain1::ShowTrackInfoWindow() {
    auto* window = new TForm4(*this, tracks_, playlist_.get());
    window->show();
    return window;
}

bool TMain1::LookAtPlayingFile(const QByteArray& path, const std::function<void()>& look) {
    if (!MP().IsOpen() || MP().NativeFileName() != path) {
        return false;
    }
    const qint64 position = MP().Position();
    MP().Close();
    Timer11.stop();
    look();
    // Also when the look failed: left closed, the player would never notice an end again, and
    // a file that cannot be read is the player's own recovery to deal with.
    PlayCurrentTrack();
    // When the file no longer opens the recovery may have moved on to another track, which
    // starts from its beginning.
    if (MP().IsOpen() && MP().NativeFileName() == path) {
        MP().SetPosition(position);
        MP().Play();
    }
    return true;
}
