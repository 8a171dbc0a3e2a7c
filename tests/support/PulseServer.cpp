/*
 * Runs pulseaudio in the foreground on a socket inside a temporary directory and asks it things by
 * running pactl. Server and pactl get the same environment, which is what makes them meet on this
 * socket and not on the user's own server. The constructor returns once pactl gets an answer or
 * the attempt is given up; the volume and stream queries then read pactl's text output.
 */
#include "support/PulseServer.h"

#include <sys/prctl.h>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <csignal>

PulseServer::PulseServer() {
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no temporary directory");
        return;
    }
    QDir(dir_.path()).mkpath(QStringLiteral("run/pulse"));
    // A runtime directory is expected to belong to its owner alone.
    QFile::setPermissions(dir_.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = dir_.path() + QStringLiteral("/native");
    address_ = QStringLiteral("unix:") + socket;
    // Environment() reads address_, so the address has to be set before this.
    server_.setProcessEnvironment(Environment());
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its server with it.
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Without a default script only the two modules named here are loaded: no hardware, no
    // session bus, no autospawn. Anonymous access spares the cookie.
    server_.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
         QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
         QStringLiteral("module-null-sink sink_name=somnivo_test"), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    QElapsedTimer timer;
    timer.start();
    // A started process does not answer at once, so pactl is tried until it succeeds. The 10 s are
    // checked only between tries; a pactl that hangs can stretch them by its own timeout.
    while (!running_ && timer.elapsed() < 10000 && server_.state() != QProcess::NotRunning) {
        running_ = Pactl({QStringLiteral("info")});
        QThread::msleep(50);
    }
    if (!running_) {
        // The server is ended before its output is read, so the failure text holds the log up to
        // its end. The channels are merged, which brings in what it wrote to stderr.
        server_.kill();
        server_.waitForFinished(3000);
        failure_ = QStringLiteral("pulseaudio did not start: ") +
                   QString::fromLocal8Bit(server_.readAll());
    }
}

PulseServer::~PulseServer() {
    // After Kill() or a failed start there is nothing left to end.
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
}

// Drops the session bus and the displays, so that nothing started with this environment reaches
// the desktop of whoever runs the tests, and moves the home, configuration and runtime paths into
// the temporary directory.
QProcessEnvironment PulseServer::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"}) {
        env.remove(QString::fromLatin1(name));
    }
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path() + QStringLiteral("/run"));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.path() + QStringLiteral("/run/pulse"));
    env.insert(QStringLiteral("PULSE_SERVER"), address_);
    return env;
}

// `output` is written only on success; after a failure it keeps what it held.
bool PulseServer::Pactl(const QStringList& arguments, QString* output) const {
    QProcess pactl;
    pactl.setProcessEnvironment(Environment());
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit ||
        pactl.exitCode() != 0) {
        pactl.kill();
        pactl.waitForFinished(1000);
        return false;
    }
    if (output) {
        *output = QString::fromLocal8Bit(pactl.readAllStandardOutput());
    }
    return true;
}

namespace {

// Takes the first raw number after a channel name: "Volume: front-left: 32768 /  50%" gives 32768.
// Text without such a part gives -1.
int FirstVolume(const QString& text) {
    static const QRegularExpression volume(QStringLiteral("Volume: [a-z-]+: (\\d+) "));
    const QRegularExpressionMatch match = volume.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

// A pactl that fails gives -1 too, just as having no stream does.
int PulseServer::StreamVolume() const {
    QString text;
    return Pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &text) ? FirstVolume(text)
                                                                                 : -1;
}

int PulseServer::SinkVolume() const {
    QString text;
    return Pactl({QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")}, &text)
               ? FirstVolume(text)
               : -1;
}

bool PulseServer::TakesAStream() const {
    QString inputs;
    // The short list has one line for each stream, so any text beyond white space means there is
    // one.
    return Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")},
                 &inputs) &&
           !inputs.trimmed().isEmpty();
}

void PulseServer::Kill() {
    server_.kill();
    // Waiting makes sure the process is gone when this returns, so a test can go straight on to
    // what follows a lost server.
    server_.waitForFinished(3000);
    running_ = false;
}
