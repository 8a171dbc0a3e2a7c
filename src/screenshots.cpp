// Writes a picture of each window of the program into a folder, without a desktop.
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>

#include "about/TAutor.h"
#include "app/Application.h"
#include "app/TMain1.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Notifications.h"
#include "platform/Power.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/Volume.h"
#include "playlist/TForm2.h"
#include "scheduler/TNastav.h"
#include "taginfo/TForm4.h"

namespace {

// Shows the window, lets the pending events run so that it is laid out, then renders it to a PNG
// named after `name`. The window is hidden again whether or not saving worked, and the outcome is
// printed for each picture.
bool Save(QWidget& window, const QString& folder, const QString& name) {
    window.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    window.hide();
    return saved;
}

// A short file that ends in an ID3v1 tag, for the information window to show.
QByteArray WriteTaggedFile(const QString& folder) {
    // 512 zero bytes stand in place of the sound; the tag must be the last 128 bytes of the file:
    // 3 for "TAG", 30 + 30 + 30 + 4 + 30 for the fields and 1 for the genre.
    QByteArray contents(512, '\0');
    contents += "TAG";
    const std::pair<QByteArray, int> fields[] = {
        {"Ukolébavka", 30}, {"Somnivo", 30},           {"Noční hudba", 30},
        {"2004", 4},        {"Pro klidný spánek", 30},
    };
    for (const auto& [text, width] : fields) {
        // Pads with zero bytes or cuts to the exact width, counted in bytes: the 11 UTF-8 bytes of
        // the title get 19 zeros. A field of another width would shift all that follow.
        contents += text.leftJustified(width, '\0', true);
    }
    contents += char(8);  // Jazz
    const QString path = QDir(folder).filePath(QStringLiteral("ukolebavka.mp3"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    return QFile::encodeName(path);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is built, so this must come before
    // it. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QtDialogs dialogs;
    SomnivoApplication app(argc, argv, dialogs);
    if (argc != 2) {
        std::fprintf(stderr, "usage: somnivo-screenshots DIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    SystemClock clock;
    // No bus connection of this name is opened here, so the power and notification objects get a
    // disconnected one and the run does not reach the session's real services.
    LogindPower power(QDBusConnection(QStringLiteral("none")));
    // Declared before the windows, so the folder is removed only after they are destroyed.
    QTemporaryDir settings;
    // The user's own automatic play list stays out of it.
    qputenv("XDG_STATE_HOME", QFile::encodeName(settings.path()));
    PulseVolume volume;
    QtDesktop desktop;
    LinuxSystemInfo system;
    ShellMixer mixer;
    DBusNotifications notifications(QDBusConnection(QStringLiteral("none")));
    const Services services{clock, dialogs, power, volume, desktop, system, mixer, notifications};
    ProgramWindows windows(services, settings.filePath(QStringLiteral("s.ini")), MediaOutput::Null);
    bool ok = Save(*windows.main, folder, QStringLiteral("main"));
    // Save() stands before `&& ok`, so a failed picture does not keep the later ones from being
    // tried.
    ok = Save(*windows.playlist, folder, QStringLiteral("playlist")) && ok;
    ok = Save(windows.main->Autor(), folder, QStringLiteral("about")) && ok;
    ok = Save(*windows.nastav, folder, QStringLiteral("time-dialog")) && ok;
    // Added only after the playlist's picture is taken, which therefore shows the list without
    // this track.
    windows.playlist->Tracks().AppendTrack(WriteTaggedFile(settings.path()));
    windows.playlist->Tracks().SetCurrentIndex(0);
    ok = Save(*windows.main->ShowTrackInfoWindow(), folder, QStringLiteral("track-info")) && ok;
    return ok ? 0 : 1;
}
