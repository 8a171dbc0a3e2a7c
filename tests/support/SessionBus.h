#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A private bus: a D-Bus daemon started for a test and stopped with the object. It serves as a
// session bus, or, by its address in DBUS_SYSTEM_BUS_ADDRESS, as a system bus.
class SessionBus {
  public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool Started() const { return !address_.isEmpty(); }
    const QString& Address() const { return address_; }
    // A connection of this process to the bus.
    QDBusConnection Connection() const;
    // The system's environment with this bus as the session bus, for programs the test runs.
    QProcessEnvironment Environment() const;

  private:
    QProcess daemon_;
    QString address_;
    QString connectionName_;
};
