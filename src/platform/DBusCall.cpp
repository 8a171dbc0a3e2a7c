/*
 * Turns an asynchronous D-Bus call into a single callback from the event loop, bound to a context
 * object whether or not the bus is connected.
 */
#include "platform/DBusCall.h"

#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QTimer>

void CallLater(const QDBusConnection& bus, const QDBusMessage& call, int timeoutMs,
               QObject* context, std::function<void(const QDBusMessage& reply)> done) {
    if (!bus.isConnected()) {
        // No call is made and no watcher would ever answer.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(QDBusMessage::createError(QDBusError::Disconnected,
                                           QStringLiteral("Not connected to D-Bus")));
        });
        return;
    }
    // As a child of the context the watcher goes with it, so a late reply then calls nobody.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)] {
                         // The deletion waits for the event loop, so the reply can still be read
                         // on the next line.
                         watcher->deleteLater();
                         done(watcher->reply());
                     });
}

QString ErrorTextOf(const QDBusMessage& reply) {
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}
