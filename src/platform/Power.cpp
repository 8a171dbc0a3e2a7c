#include "platform/Power.h"

#include <unistd.h>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
// logind answers at once; the bound only keeps a hung bus from freezing the window.
constexpr int kTimeoutMs = 10000;

}  // namespace

LogindPower::LogindPower(QDBusConnection bus) : bus_(std::move(bus)) {}

bool LogindPower::CallManager(const QString& method, const QVariant& argument) {
    if (!bus_.isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    call << argument;
    return bus_.call(call, QDBus::Block, kTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

QString LogindPower::OwnSessionId() const {
    const QString fromEnvironment = qEnvironmentVariable("XDG_SESSION_ID");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    QDBusMessage byPid = QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                                        QStringLiteral("GetSessionByPID"));
    byPid << static_cast<uint>(::getpid());
    const QDBusMessage path = bus_.call(byPid, QDBus::Block, kTimeoutMs);
    if (path.type() != QDBusMessage::ReplyMessage || path.arguments().isEmpty()) {
        return {};
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, path.arguments().first().value<QDBusObjectPath>().path(),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("Id");
    const QDBusMessage id = bus_.call(get, QDBus::Block, kTimeoutMs);
    if (id.type() != QDBusMessage::ReplyMessage || id.arguments().isEmpty()) {
        return {};
    }
    return id.arguments().first().value<QDBusVariant>().variant().toString();
}

bool LogindPower::PowerOff() {
    return CallManager(QStringLiteral("PowerOff"), false);
}

bool LogindPower::Reboot() {
    return CallManager(QStringLiteral("Reboot"), false);
}

bool LogindPower::LogOff() {
    if (!bus_.isConnected()) {
        return false;
    }
    const QString session = OwnSessionId();
    return !session.isEmpty() && CallManager(QStringLiteral("TerminateSession"), session);
}

bool LogindPower::Suspend() {
    return CallManager(QStringLiteral("Suspend"), false);
}

bool LogindPower::Hibernate() {
    return CallManager(QStringLiteral("Hibernate"), false);
}
