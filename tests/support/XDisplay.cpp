/*
 * Starts Xvfb, then openbox on it, and polls X command-line tools to learn what is shown there.
 * The constructor depends on its order: the server reports its display number, Environment() puts
 * that into DISPLAY for the manager and the probes, and only the manager's mark on the root window
 * sets started_. A failed step leaves its reason in error_ and does not throw.
 */
#include "support/XDisplay.h"

#include <QDeadlineTimer>
#include <QThread>

XDisplay::XDisplay(const QStringList& serverArguments) {
    // -displayfd 1: the server picks a free display and writes its number on standard output.
    server_.start(
        QStringLiteral("Xvfb"),
        QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24")} +
            serverArguments);
    if (!server_.waitForStarted(5000) || !server_.waitForReadyRead(10000)) {
        error_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return;
    }
    // A line of "99" gives ":99". Environment() reads this member, so it must be set before the
    // manager starts.
    display_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine()).trimmed();
    manager_.setProcessEnvironment(Environment());
    manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager_.waitForStarted(5000)) {
        error_ = QStringLiteral("openbox did not start: ") + manager_.errorString();
        return;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && !started_) {
        // The window manager announces itself on the root window.
        started_ = Answers(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        QThread::msleep(started_ ? 0 : 50);
    }
    if (!started_) {
        error_ = QStringLiteral("openbox did not take the display ") + display_;
    }
}

XDisplay::~XDisplay() {
    // The manager is a client of the server, so it goes first. Each has three seconds to end
    // before it is killed.
    for (QProcess* process : {&manager_, &server_}) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

QProcessEnvironment XDisplay::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // RunTests may have set this to offscreen; a program inheriting it would show no window on
    // this server.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

bool XDisplay::WaitForWindow(const QString& title, int ms) const {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (Answers(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title})) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// Lists the whole window tree afresh in each round. The quotes in the search make the class match
// whole: "Play" does not find "Player".
bool XDisplay::WaitForWindowOfClass(const QString& windowClass, int ms) const {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QProcess probe;
        probe.setProcessEnvironment(Environment());
        probe.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        // Each window's line ends with its class: ("name" "Class")
        if (probe.waitForFinished(5000) &&
            probe.readAllStandardOutput().contains(" \"" + windowClass.toUtf8() + "\")")) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool XDisplay::Answers(const QString& program, const QStringList& arguments) const {
    QProcess probe;
    probe.setProcessEnvironment(Environment());
    probe.start(program, arguments);
    // xprop can exit with zero although the property is absent, so the output decides. The tools
    // differ in the case of these words.
    return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0 && probe.readAllStandardOutput().toLower().contains("window id");
}
