#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// A message for the desktop's notifications.
struct Notice {
    QString body;
    bool critical = false;
    // Pairs of an action's key and its label. A notice with actions needs a desktop that shows
    // them.
    QStringList actions;
    // Asks the server to play no sound with it.
    bool quiet = false;
};

// The desktop's notifications, under the summary "Somnivo" and the program's icon. Answers come
// later, on the event loop, never inside the call.
class Notifications : public QObject {
    Q_OBJECT

  public:
    using Shown = std::function<void(uint id)>;

    // Shows `notice`, in place of the notification `replaces` when that is not 0. `shown` gets
    // its id, or 0 when it could not be shown: no notification server, or for a notice with
    // actions, none that shows actions.
    virtual void Notify(uint replaces, const Notice& notice, Shown shown) = 0;
    virtual void Close(uint id) = 0;

  Q_SIGNALS:
    // The user chose the action `key` of the notification `id`.
    void ActionInvoked(uint id, const QString& key);
    // The notification `id` went away.
    void Closed(uint id);
    // The notification server left; its notifications went with it.
    void ServerLeft();
    // A notification server came.
    void ServerArrived();
};

// org.freedesktop.Notifications on the given bus (the session bus in the program).
class DBusNotifications : public Notifications {
    Q_OBJECT

  public:
    explicit DBusNotifications(QDBusConnection bus = QDBusConnection::sessionBus());

    void Notify(uint replaces, const Notice& notice, Shown shown) override;
    void Close(uint id) override;

  private Q_SLOTS:
    void OnActionInvoked(uint id, const QString& key);
    void OnClosed(uint id, uint reason);
    void OnOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

  private:
    void Send(uint replaces, const Notice& notice, const Shown& shown);

    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    // The server reads bodies as markup; learnt with each new notification.
    bool markup_ = false;
};
