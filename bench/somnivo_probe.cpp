// The program itself, measured: "startup" quits once the main window has been shown; "idle N"
// activates the switch for a target far ahead, runs N seconds and prints the CPU time used.
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "app/Application.h"
#include "app/TMain1.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Idle(TMain1& main, int seconds) {
    main.RadioGroup1->SetItemIndex(0);
    main.FormShow();
    main.SRClock2->SetValue(main.SRClock2->Value() + 0.5);  // twelve hours ahead
    main.Spustit->click();
    const double start = CpuSeconds();
    QTimer::singleShot(seconds * 1000, &main, [start, seconds] {
        std::printf("idle_cpu_percent %.3f\n", (CpuSeconds() - start) / seconds * 100);
        QCoreApplication::quit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    const bool idle = argc >= 3 && std::strcmp(argv[1], "idle") == 0;
    const int seconds = idle ? std::atoi(argv[2]) : 0;
    return RunSomnivo(1, argv, [&](TMain1& main) {
        if (idle) {
            Idle(main, seconds);
        } else {
            QCoreApplication::quit();
        }
    });
}
