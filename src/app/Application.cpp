#include "app/Application.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "app/Mpris.h"
#include "app/Remote.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/TMain1.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IdleTime.h"
#include "platform/Notifications.h"
#include "platform/Paths.h"
#include "platform/Power.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/SleepWatch.h"
#include "platform/SystemInfo.h"
#include "platform/Volume.h"
#include "player/LeftOffPlace.h"
#include "playlist/PlayListFile.h"
#include "playlist/TForm2.h"
#include "scheduler/OutsideRequest.h"
#include "scheduler/Switch.h"
#include "scheduler/TVarovani.h"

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

// Without a state folder (already reported) nothing is kept for the next start.
std::unique_ptr<LeftOffPlace> LeftOffPlaceIfKept() {
    try {
        return std::make_unique<LeftOffPlace>(LeftOffPlacePath());
    } catch (const AppError&) {
        return nullptr;
    }
}

}  // namespace

ProgramWindows::ProgramWindows(const Services& services, const QString& settingsFile,
                               MediaOutput output)
    : leftOff(LeftOffPlaceIfKept()),
      player(tracks, services.volume, output),
      warning(std::make_unique<TVarovani>()),
      theSwitch(std::make_unique<Switch>(
          Switch::Services{services.clock, services.power, services.notifications}, *warning,
          player)),
      main(std::make_unique<TMain1>(
          services, tracks, player, *theSwitch,
          KeptFiles{settingsFile, AutoPlayListOrReport(services.dialogs)})),
      remote(std::make_unique<Remote>(
          player, *theSwitch, tracks, services.dialogs,
          [this](const QList<QByteArray>& paths) { playlist->DropFiles(paths); })),
      playlist(&main->PlayList()),
      nastav(&main->Nastav()) {
    QObject::connect(&player, &Player::PlaylistFinished, theSwitch.get(),
                     &Switch::NotePlayListFinished);
    QObject::connect(&player, &Player::PlayAsked, theSwitch.get(), &Switch::NoteActivity);
    player.KeepLeftOffIn(leftOff.get());
    if (leftOff) {
        QObject::connect(
            leftOff.get(), &LeftOffPlace::SaveFailed, main.get(),
            [&dialogs = services.dialogs](const QString& text) { ReportError(dialogs, text); });
    }
    main->FollowRemote(*remote);
    // A command line's files come after the list, and the media controls act on the whole list.
    if (!playlist->AutoPlayListIn()) {
        remote->Hold();
        QObject::connect(playlist, &TForm2::AutoPlayListRead, remote.get(), &Remote::Release);
    }
}

ProgramWindows::~ProgramWindows() = default;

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

namespace {

// Qt cannot draw on a screen of 256 colours: every painter fails and the style then crashes.
constexpr int kLeastScreenDepth = 15;

std::optional<int> RefuseShallowScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->depth() >= kLeastScreenDepth) {
        return std::nullopt;
    }
    const QString text = QStringLiteral(
                             "Somnivo: obrazovka má jen %1bitové barvy, Somnivo "
                             "potřebuje alespoň %2bitové.\n")
                             .arg(screen->depth())
                             .arg(kLeastScreenDepth);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return 1;
}

// Another start may have claimed the name since this one looked: this one then hands over too.
std::optional<int> ClaimName(SingleInstance& instance, const QDBusConnection& bus,
                             const CommandLine& line) {
    if (!bus.isConnected() || instance.Claim(bus)) {
        return std::nullopt;
    }
    return ExitCodeAfter(HandOverTo(bus, line.arguments));
}

// Through shared memory the X server is asked to confirm every drawing before the next, which
// wakes the program twice more each second the clocks change. Our drawings are a few digits.
// True when this set it, the user's own choice not being there.
bool DrawWithoutSharedMemory() {
    if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        return false;
    }
    qputenv("QT_XCB_NO_MITSHM", "1");
    return true;
}

// Shows the main window, or hides it as asked, and carries the command line out once the
// program runs.
void Begin(ProgramWindows& windows, const CommandLine& line) {
    if (line.hidden) {
        windows.main->SpeedButton1Click();
    } else {
        windows.main->show();
    }
    Remote& remote = *windows.remote;
    remote.RunLater([&remote, line] { remote.CarryOut(line); });
}

}  // namespace

int RunSomnivo(int argc, char** argv, const std::function<void(TMain1&, TForm2&)>& afterShow) {
    const CommandLine line = ReadCommandLine(argc, argv);
    if (const auto exitCode = EndAtOnce(line)) {
        return *exitCode;
    }
    if (const auto exitCode = HandOverToRunningSomnivo(line, argv[0])) {
        return *exitCode;
    }
    // Qt takes no options from our command line.
    int qtArgc = 1;
    QtDialogs dialogs;
    const bool drawingSet = DrawWithoutSharedMemory();
    SomnivoApplication app(qtArgc, argv, dialogs);
    if (drawingSet) {
        qunsetenv("QT_XCB_NO_MITSHM");  // read once connected; the programs we start draw as usual
    }
    if (const auto exitCode = RefuseShallowScreen()) {
        return *exitCode;
    }
    SingleInstance instance;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (const auto exitCode = ClaimName(instance, bus, line)) {
        return *exitCode;
    }
    SystemClock clock;
    LogindPower power;
    PulseVolume volume;
    QtDesktop desktop;
    LinuxSystemInfo system;
    ShellMixer mixer;
    DBusNotifications notifications;
    const Services services{clock, dialogs, power, volume, desktop, system, mixer, notifications};

    ProgramWindows windows(services, Paths::SettingsFile());
    const std::unique_ptr<IdleTime> idleTime = DesktopIdleTime();
    windows.theSwitch->WatchPresence(*idleTime);
    LogindSleepWatch sleepWatch;
    windows.theSwitch->WatchSleep(sleepWatch);
    RouteSessionEndTo(*windows.main);
    // The session manager asks before a log-off or shutdown that it does not force.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, windows.main.get(),
                     [&windows] { windows.main->SaveSettingsForSessionEnd(); });
    MprisService mpris(windows.player, windows.tracks, *windows.remote);
    mpris.Publish(bus);
    instance.OnHandOver = [&windows](const QList<QByteArray>& arguments,
                                     const std::shared_ptr<OutsideRequest>& request) {
        const CommandLine later = ParseCommandLine(arguments, "/");
        if (later.outcome == CommandLine::Outcome::Error) {
            request->Refused(later.error);
        } else if (later.outcome == CommandLine::Outcome::Run) {
            Remote& remote = *windows.remote;
            remote.RunLater(
                [&remote, later, request] { remote.CarryOutLaterStart(later, request); });
        } else {
            request->Done();
        }
    };
    Begin(windows, line);
    if (afterShow) {
        QTimer::singleShot(0, windows.main.get(),
                           [&] { afterShow(*windows.main, *windows.playlist); });
    }
    return app.exec();
}
