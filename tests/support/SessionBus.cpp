/*
 * Starts a bus daemon, takes its address from the first line it prints and opens a named
 * connection to it, which Connection() later finds by that name. The address is also the success
 * flag: it is set only while the start has gone well.
 */
#include "support/SessionBus.h"

SessionBus::SessionBus() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
    daemon_.start();
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
        return;
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    connectionName_ = QStringLiteral("session-bus-%1").arg(reinterpret_cast<quintptr>(this));
    // Started() looks at address_ alone, so a bus that cannot be reached must not leave its
    // address behind.
    if (!QDBusConnection::connectToBus(address_, connectionName_).isConnected()) {
        address_.clear();
    }
}

SessionBus::~SessionBus() {
    // This process leaves the bus before the daemon is stopped.
    QDBusConnection::disconnectFromBus(connectionName_);
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000)) {
        daemon_.kill();
        daemon_.waitForFinished(3000);
    }
}

QDBusConnection SessionBus::Connection() const {
    return QDBusConnection(connectionName_);
}

QProcessEnvironment SessionBus::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return environment;
}
