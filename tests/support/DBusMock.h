#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "support/SessionBus.h"

// A private D-Bus daemon with one python-dbusmock template on it, started for a test and stopped
// with the object.
class DBusMock {
  public:
    // `parameters` is the template's JSON dictionary, or empty.
    DBusMock(const QString& templateName, const QString& service, const QString& path,
             bool systemBus, const QString& parameters);
    // A mock without a template on the session bus `bus`, which other mocks may share: the
    // object `path` of `service`, with the interface of the same name and no methods yet.
    DBusMock(std::shared_ptr<SessionBus> bus, const QString& service, const QString& path);
    virtual ~DBusMock();
    DBusMock(const DBusMock&) = delete;
    DBusMock& operator=(const DBusMock&) = delete;

    bool Started() const { return started_; }
    // Ends the server: its name leaves the bus, which stays.
    void StopServer();
    // Starts the server again on the same bus; whether its name came.
    bool StartServer();
    const QString& Address() const { return bus_->Address(); }
    QDBusConnection Connection() const { return bus_->Connection(); }

    // Method calls the mock received: "Name(arg, ...)", oldest first.
    QStringList Calls() const;
    void ClearCalls();
    // Adds a method to the mock's object, as python code for dbusmock.
    void AddMethod(const QString& interface, const QString& name, const QString& in,
                   const QString& out, const QString& code);
    // A method of dbusmock's own interface on the mock's object.
    QDBusMessage MockCall(const QString& method, const QVariantList& arguments) const;

  private:
    void Prepare(bool systemBus);

    std::shared_ptr<SessionBus> bus_;
    QProcess mock_;
    QStringList arguments_;
    QString service_;
    QString path_;
    bool started_ = false;
};

// python-dbusmock's logind, as the system bus has it.
class LogindMock : public DBusMock {
  public:
    explicit LogindMock(const QString& parameters = {});

    // The calls that ask for an action: power off, reboot, log-off, suspend, hibernate.
    QStringList ActionCalls() const;
    // The locks held now: "what/who/why/mode".
    QStringList Inhibitors() const;
    // Adds a method to the Manager interface, as python code for dbusmock.
    void AddManagerMethod(const QString& name, const QString& in, const QString& out,
                          const QString& code);
    // logind's Manager sends a signal with the given D-Bus signature.
    void EmitManagerSignal(const QString& name, const QString& signature,
                           const QVariantList& arguments);
    // Sets a property of the Manager, adding it when it is new.
    void SetManagerProperty(const QString& name, const QVariant& value);
    // Takes a lock as another program would; logind holds it while the descriptor is open.
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode);
};

// python-dbusmock's notification server, as the session bus has it, with the capabilities given
// (space-separated; empty for the template's own, which lack "actions").
class NotificationMock : public DBusMock {
  public:
    explicit NotificationMock(const QString& capabilities);

    struct Notification {
        uint replaces;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        int urgency;
        // Every hint, its value unwrapped.
        QVariantMap hints;
    };
    // The Notify calls received, oldest first.
    QList<Notification> Notified() const;
    // The user chose `key` on the notification `id`.
    void Invoke(uint id, const QString& key);
};
