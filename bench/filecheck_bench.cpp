// Times the file check over the entries of a play list file given as the only argument.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/IniFile.h"
#include "playlist/PlayListFile.h"
#include "playlist/TForm2.h"
#include "support/Fakes.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Set before QApplication is built, because Qt picks its platform plugin in that
        // constructor; a value already in the environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: filecheck_bench LIST.plf\n");
        return 2;
    }
    QTemporaryDir dir;
    FakeServices services;
    TrackList tracks;
    IdlePlayer player;
    TForm2 window(services.AllServices(), tracks, player,
                  IniFile(dir.filePath(QStringLiteral("none.ini"))),
                  dir.filePath(QStringLiteral("PlayList.plf")));
    window.Tracks().AppendTracks(LoadPlayListFile(QString::fromLocal8Bit(argv[1])));
    // Taken before the check, which may shrink the list: the drop from this count is the number
    // removed, and the count itself divides the time.
    const int before = window.Tracks().Count();
    window.show();
    QElapsedTimer timer;
    timer.start();
    window.RemoveBadFiles();
    // Nanoseconds become milliseconds here: 50,000,000 ns is 50 ms, which over 200 entries prints
    // as 0.25 per entry.
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("filecheck_entries %d\nfilecheck_removed %d\nfilecheck_ms_per_entry %.2f\n", before,
                before - window.Tracks().Count(), ms / before);
    return 0;
}
