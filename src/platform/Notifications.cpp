/*
 * Sends notices to the desktop's notification server over D-Bus and passes the server's signals on
 * as Qt signals. A new notice first asks the server what it can do and is sent from that reply; a
 * replacement goes out at once, using the markup answer kept from an earlier question. The
 * caller's callback gets the id the server assigned, or 0 on failure, and later signals carry that
 * id.
 */
#include "platform/Notifications.h"

#include <QDBusMessage>
#include <QVariantMap>

#include "platform/DBusCall.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kName = QStringLiteral("Somnivo");
constexpr int kTimeoutMs = 10000;
// Typed as uchar because the urgency hint has to travel as a D-Bus byte; an int would change its
// wire type.
constexpr uchar kNormal = 1;
constexpr uchar kCritical = 2;

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

DBusNotifications::DBusNotifications(QDBusConnection bus)
    : bus_(std::move(bus)), watcher_(kService, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &DBusNotifications::OnOwnerChanged);
    // SLOT() signatures are matched as text at run time, so renaming a slot or changing its
    // parameters breaks this without a compile error.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(OnClosed(uint, uint)));
}

void DBusNotifications::Notify(uint replaces, const Notice& notice, Shown shown) {
    if (replaces != 0) {
        Send(replaces, notice, shown);
        return;
    }
    CallLater(bus_, Call(QStringLiteral("GetCapabilities")), kTimeoutMs, this,
              [this, notice, shown](const QDBusMessage& reply) {
                  const QStringList capabilities = reply.arguments().value(0).toStringList();
                  const bool actions = capabilities.contains(QLatin1String("actions"));
                  // A notice with actions is refused with 0 when the server lacks "actions"; one
                  // without actions is still sent.
                  if (reply.type() != QDBusMessage::ReplyMessage ||
                      (!notice.actions.isEmpty() && !actions)) {
                      shown(0);
                      return;
                  }
                  markup_ = capabilities.contains(QLatin1String("body-markup"));
                  Send(0, notice, shown);
              });
}

void DBusNotifications::Send(uint replaces, const Notice& notice, const Shown& shown) {
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(notice.critical ? kCritical : kNormal)},
        {QStringLiteral("desktop-entry"), QStringLiteral("somnivo")},
    };
    if (notice.quiet) {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    // Bodies carry other programs' words, never to be taken for markup.
    const QString body = markup_ ? notice.body.toHtmlEscaped() : notice.body;
    // The order and types are those of the Notify call: program name, replaced id, icon, summary,
    // body, actions, hints, timeout. With -1 the server decides how long the notice stays.
    notify << kName << replaces << QStringLiteral("somnivo") << kName << body << notice.actions
           << hints << -1;
    // The callback is captured by copy, since the reply arrives after Send() has returned.
    CallLater(bus_, notify, kTimeoutMs, this, [shown](const QDBusMessage& reply) {
        const bool ok = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
        shown(ok ? reply.arguments().first().toUInt() : 0);
    });
}

void DBusNotifications::Close(uint id) {
    QDBusMessage close = Call(QStringLiteral("CloseNotification"));
    close << id;
    bus_.send(close);
}

void DBusNotifications::OnActionInvoked(uint id, const QString& key) {
    Q_EMIT ActionInvoked(id, key);
}

// Without the reason, listeners cannot tell an expired notice from a dismissed one.
void DBusNotifications::OnClosed(uint id, uint /*reason*/) {
    Q_EMIT Closed(id);
}

// A server that hands over to another at once counts as one that left and one that came.
void DBusNotifications::OnOwnerChanged(const QString& /*name*/, const QString& oldOwner,
                                       const QString& newOwner) {
    // On a handover ServerLeft precedes ServerArrived; a first start has no old owner and emits
    // only ServerArrived.
    if (!oldOwner.isEmpty()) {
        Q_EMIT ServerLeft();
    }
    if (!newOwner.isEmpty()) {
        Q_EMIT ServerArrived();
    }
}
