/*
 * Starts a bus daemon, reads the address it prints, then runs python-dbusmock with that address as
 * its system bus and waits for the logind name to appear there. Started() turns true only when
 * that whole chain has worked. The constructor also opens a connection under a name of its own,
 * and later requests look that connection up by name. MockCall sends them to the mock's control
 * interface, and reading the call log, clearing it and adding methods all go through it.
 */
#include "support/LogindMock.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");

// Unwraps D-Bus variants by recursion until a plain value is left, so a variant holding the string
// "sleep" gives "sleep". A value Qt cannot turn into a string gives an empty one.
QString Describe(const QVariant& value) {
    if (value.canConvert<QDBusVariant>()) {
        return Describe(value.value<QDBusVariant>().variant());
    }
    return value.toString();
}
}  // namespace

LogindMock::LogindMock() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
    daemon_.start();
    // The printed address doubles as the sign that the daemon is up. Giving up here leaves
    // started_ false and address_ empty.
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
        return;
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The mock is run with --system, so without this override it would go to the machine's real
    // system bus.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
    mock_.setProcessEnvironment(env);
    mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock_.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                 QStringLiteral("--template"), QStringLiteral("logind")});
    if (!mock_.waitForStarted(5000)) {
        return;
    }
    // The object's own address keeps the name unique among live mocks in one process; with a
    // shared name they would share a connection.
    connectionName_ = QStringLiteral("logind-mock-%1").arg(reinterpret_cast<quintptr>(this));
    QDBusConnection bus = QDBusConnection::connectToBus(address_, connectionName_);
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // A running python process has not necessarily claimed its name yet, hence the polling.
        // The connection is tested first because there is no bus interface to ask without one.
        if (bus.isConnected() && bus.interface()->isServiceRegistered(kService)) {
            started_ = true;
            return;
        }
        QThread::msleep(50);
    }
}

LogindMock::~LogindMock() {
    QDBusConnection::disconnectFromBus(connectionName_);
    // The mock goes before the daemon, so it is not cut off from its bus while still running.
    for (QProcess* process : {&mock_, &daemon_}) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

QDBusConnection LogindMock::Connection() const {
    return QDBusConnection(connectionName_);
}

QDBusMessage LogindMock::MockCall(const QString& method, const QVariantList& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    return Connection().call(call, QDBus::Block, 5000);
}

QStringList LogindMock::Calls() const {
    const QDBusMessage reply = MockCall(QStringLiteral("GetCalls"), {});
    QStringList calls;
    if (reply.arguments().isEmpty()) {
        return calls;
    }
    // Constness matters: the const overloads of beginArray and beginStructure read, the others
    // start writing.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 stamp = 0;
        QString name;
        QVariantList args;
        list.beginStructure();
        // Fields must be read in the order they were sent, so the time stamp is taken out too,
        // though it is not used. A call Inhibit with "sleep" and "me" becomes "Inhibit(sleep,
        // me)", one without arguments "Name()".
        list >> stamp >> name >> args;
        list.endStructure();
        QStringList texts;
        for (const QVariant& arg : args) {
            texts << Describe(arg);
        }
        calls << name + QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    list.endArray();
    return calls;
}

void LogindMock::ClearCalls() {
    MockCall(QStringLiteral("ClearCalls"), {});
}

// `in` and `out` are D-Bus signatures, such as "s" for one string or "" for nothing.
void LogindMock::AddManagerMethod(const QString& name, const QString& in, const QString& out,
                                  const QString& code) {
    MockCall(QStringLiteral("AddMethod"),
             {QStringLiteral("org.freedesktop.login1.Manager"), name, in, out, code});
}
