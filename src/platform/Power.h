#pragma once

#include <QDBusConnection>

// The machine's power and session actions. Each call returns whether the request was accepted;
// a failure (no bus, no logind, refused by polkit) is silent.
class Power {
  public:
    virtual ~Power() = default;
    virtual bool PowerOff() = 0;
    virtual bool Reboot() = 0;
    virtual bool LogOff() = 0;  // ends the user's own session
    virtual bool Suspend() = 0;
    virtual bool Hibernate() = 0;
};

// systemd-logind's Manager on the given bus (the system bus in the program).
class LogindPower : public Power {
  public:
    explicit LogindPower(QDBusConnection bus = QDBusConnection::systemBus());

    bool PowerOff() override;
    bool Reboot() override;
    bool LogOff() override;
    bool Suspend() override;
    bool Hibernate() override;

  private:
    QString OwnSessionId() const;
    bool CallManager(const QString& method, const QVariant& argument);

    QDBusConnection bus_;
};
