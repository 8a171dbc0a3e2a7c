#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTimer>
#include <cstdio>

#include "app/CommandLine.h"

namespace {

const QString kName = QStringLiteral("example.somnivo.Somnivo");
const QString kPath = QStringLiteral("/example/somnivo/Somnivo");
const QString kInterface = QStringLiteral("example.somnivo.Somnivo");
// A running Somnivo answers at once; one that does not is stuck.
constexpr int kAnswerMs = 10000;

void RegisterTypes() {
    qDBusRegisterMetaType<QList<QByteArray>>();
}

}  // namespace

SingleInstance::SingleInstance() : bus_(QString()) {
    RegisterTypes();
}

SingleInstance::~SingleInstance() {
    if (bus_.isConnected()) {
        bus_.unregisterService(kName);
        bus_.unregisterObject(kPath);
    }
}

bool SingleInstance::Claim(const QDBusConnection& bus) {
    QDBusConnection connection(bus);
    if (!connection.isConnected() ||
        !connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots)) {
        return false;
    }
    if (!connection.registerService(kName)) {
        connection.unregisterObject(kPath);
        return false;
    }
    bus_ = connection;
    return true;
}

void SingleInstance::HandOver(const QList<QByteArray>& arguments) {
    // The later start is answered before the windows act, so a message box cannot hold it up.
    QTimer::singleShot(0, this, [this, arguments] {
        if (OnHandOver) {
            OnHandOver(arguments);
        }
    });
}

HandOverResult HandOverTo(const QDBusConnection& bus, const QList<QByteArray>& arguments) {
    if (!bus.isConnected()) {
        return HandOverResult::NoneRunning;
    }
    RegisterTypes();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kName, kPath, kInterface, QStringLiteral("HandOver"));
    call << QVariant::fromValue(arguments);
    call.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection(bus).call(call, QDBus::Block, kAnswerMs);
    if (reply.type() != QDBusMessage::ErrorMessage) {
        return HandOverResult::HandedOver;
    }
    const bool noneOwnsTheName =
        QDBusError(reply).type() == QDBusError::ServiceUnknown ||
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    return noneOwnsTheName ? HandOverResult::NoneRunning : HandOverResult::Failed;
}

std::optional<int> HandOverToRunningSomnivo(const CommandLine& line, char* programName) {
    // A core application is enough for the bus, and it needs no display; the program makes its
    // own application object afterwards.
    int argc = 1;
    char* argv[] = {programName, nullptr};
    const QString connectionName = QStringLiteral("somnivo-hand-over");
    HandOverResult result = HandOverResult::NoneRunning;
    {
        QCoreApplication app(argc, argv);
        result =
            HandOverTo(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName),
                       line.arguments);
        QDBusConnection::disconnectFromBus(connectionName);
    }
    return ExitCodeAfter(result);
}

std::optional<int> ExitCodeAfter(HandOverResult result) {
    switch (result) {
        case HandOverResult::HandedOver:
            return 0;
        case HandOverResult::Failed:
            std::fputs(NoAnswerText().toUtf8().constData(), stderr);
            return 1;
        case HandOverResult::NoneRunning:
            break;
    }
    return std::nullopt;
}

QString NoAnswerText() {
    return QStringLiteral("somnivo: spuštěné Somnivo neodpovídá\n");
}
