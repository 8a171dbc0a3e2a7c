#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

// A private D-Bus daemon with python-dbusmock's logind on it, started for a test and stopped
// with the object.
class LogindMock {
  public:
    LogindMock();
    ~LogindMock();

    bool Started() const { return started_; }
    const QString& Address() const { return address_; }
    QDBusConnection Connection() const;

    // Method calls the mock received: "Name(arg, ...)", oldest first.
    QStringList Calls() const;
    void ClearCalls();
    // Adds a method to the Manager interface, as python code for dbusmock.
    void AddManagerMethod(const QString& name, const QString& in, const QString& out,
                          const QString& code);

  private:
    QDBusMessage MockCall(const QString& method, const QVariantList& arguments) const;

    QProcess daemon_;
    QProcess mock_;
    QString address_;
    QString connectionName_;
    bool started_ = false;
};
