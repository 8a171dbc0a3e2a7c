#pragma once

#include <QDBusConnection>
#include <QObject>

// Tells when the computer is about to sleep and when it has woken again. A plain SleepWatch hears
// nothing by itself; tests send its signals.
class SleepWatch : public QObject {
    Q_OBJECT

  Q_SIGNALS:
    // The system is about to suspend or hibernate.
    void GoingToSleep();
    // The system has resumed.
    void WokenUp();
};

// systemd-logind's PrepareForSleep on the given bus (the system bus in the program). Only the
// signals of logind itself count.
class LogindSleepWatch : public SleepWatch {
    Q_OBJECT

  public:
    explicit LogindSleepWatch(QDBusConnection bus = QDBusConnection::systemBus());

  private Q_SLOTS:
    void OnPrepareForSleep(bool sleeping);
};
