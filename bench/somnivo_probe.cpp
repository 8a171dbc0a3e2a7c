// The program itself, measured: "startup" quits once the main window has been shown; "idle N"
// activates the switch for a target far ahead, runs N seconds and prints the CPU time used;
// "play FILE N" plays FILE from the play list for N seconds and prints the CPU time used.
#include <sys/resource.h>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Application.h"
#include "app/TMain1.h"
#include "playlist/TForm2.h"
#include "scheduler/Switch.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void ReportCpuAfter(TMain1& main, int seconds, const char* name) {
    const double start = CpuSeconds();
    QTimer::singleShot(seconds * 1000, &main, [start, seconds, name] {
        std::printf("%s %.3f\n", name, (CpuSeconds() - start) / seconds * 100);
        QCoreApplication::quit();
    });
}

void Idle(TMain1& main, int seconds) {
    Switch& armed = main.TheSwitch();
    armed.SetMode(SwitchMode::AtTime);
    armed.SetTarget(armed.Target() + 0.5);  // twelve hours ahead
    main.Spustit->click();
    ReportCpuAfter(main, seconds, "idle_cpu_percent");
}

void PlayFile(TMain1& main, TForm2& playlist, const char* file, int seconds) {
    playlist.Tracks().ClearTracks();
    playlist.Tracks().AppendTrack(QByteArray(file));
    playlist.Tracks().SetCurrentIndex(0);
    main.PlayClick();
    ReportCpuAfter(main, seconds, "playing_cpu_percent");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "startup";
    return RunSomnivo(1, argv, [&](TMain1& main, TForm2& playlist) {
        if (mode == "idle" && argc >= 3) {
            Idle(main, std::atoi(argv[2]));
        } else if (mode == "play" && argc >= 4) {
            PlayFile(main, playlist, argv[2], std::atoi(argv[3]));
        } else {
            QCoreApplication::quit();
        }
    });
}
