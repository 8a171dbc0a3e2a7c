#include "app/Application.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>

#include "app/TMain1.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Notifications.h"
#include "platform/Paths.h"
#include "platform/Power.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/Volume.h"
#include "playlist/PlayListFile.h"

SomnivoApplication::SomnivoApplication(int& argc, char** argv, Dialogs& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs) {
    setApplicationName(QStringLiteral("Somnivo"));
    setApplicationVersion(QStringLiteral(SOMNIVO_VERSION));
    // Only the main window's close ends the program, not the last visible window.
    setQuitOnLastWindowClosed(false);
    // The windows were laid out for a small sans-serif face.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);
    LoadQtTranslations();
}

// The program speaks Czech whatever the system's language, so Qt's own dialogs do too.
void SomnivoApplication::LoadQtTranslations() {
    if (translator_.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&translator_);
    }
}

// Handlers catch their own errors where they are connected; this only catches what would
// otherwise end the program.
bool SomnivoApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunReported(dialogs_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

namespace {

// Where the automatic play list lives; an empty path, after a report, when the state directory
// cannot be made (the list then starts empty and is not kept).
QString AutoPlayListOrReport(Dialogs& dialogs) {
    try {
        return AutoPlayListPath();
    } catch (const AppError& error) {
        ReportError(dialogs, error.Text());
        return {};
    }
}

}  // namespace

ProgramWindows::ProgramWindows(const Services& services, const QString& settingsFile,
                               MediaOutput output)
    : main(std::make_unique<TMain1>(services, tracks,
                                    KeptFiles{settingsFile, AutoPlayListOrReport(services.dialogs)},
                                    output)),
      autor(&main->Autor()),
      playlist(&main->PlayList()),
      nastav(&main->Nastav()) {}

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

void RouteSessionEndTo(TMain1& main) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &main);
    QObject::connect(notifier, &QSocketNotifier::activated, &main, [&main] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        main.CloseForSessionEnd();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &action, nullptr);
    }
}

int RunSomnivo(int argc, char** argv, const std::function<void(TMain1&, TForm2&)>& afterShow) {
    QtDialogs dialogs;
    SomnivoApplication app(argc, argv, dialogs);
    SystemClock clock;
    LogindPower power;
    PulseVolume volume;
    QtDesktop desktop;
    LinuxSystemInfo system;
    ShellMixer mixer;
    DBusNotifications notifications;
    const Services services{clock, dialogs, power, volume, desktop, system, mixer, notifications};

    ProgramWindows windows(services, Paths::SettingsFile());
    RouteSessionEndTo(*windows.main);
    // The session manager asks before a log-off or shutdown that it does not force.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, windows.main.get(),
                     [&windows] { windows.main->SaveSettingsForSessionEnd(); });
    windows.main->show();
    if (afterShow) {
        QTimer::singleShot(0, windows.main.get(),
                           [&] { afterShow(*windows.main, *windows.playlist); });
    }
    return app.exec();
}
