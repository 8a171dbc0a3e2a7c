#include "app/SingleInstance.h"

#include <time.h>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTimer>
#include <cstdio>

#include "app/CommandLine.h"
#include "scheduler/OutsideRequest.h"

namespace {

const QString kName = QStringLiteral("example.somnivo.Somnivo");
const QString kPath = QStringLiteral("/example/somnivo/Somnivo");
const QString kInterface = QStringLiteral("example.somnivo.Somnivo");
const QString kRefusedError = QStringLiteral("example.somnivo.Somnivo.Error.Refused");
// A running Somnivo answers within the system's own bound on its answer to an arming (10 s);
// one that does not is stuck.
constexpr qint64 kAnswerMs = 15000;
// The answer's way back over the bus: an answer later than this before the sender gives up
// might reach nobody, so nothing more is done then.
constexpr qint64 kReplyMarginMs = 1000;

void RegisterTypes() {
    qDBusRegisterMetaType<QList<QByteArray>>();
}

// The clock both starts share: it does not jump when the time of day is set.
qint64 MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void WarnLate() {
    qWarning("Somnivo: pozdější spuštění už na odpověď nečekalo, jeho požadavek se neprovede.");
}

// A later start's call, answered once: with nothing, or with the running one's refusal.
class BusRequest : public OutsideRequest {
  public:
    BusRequest(const QDBusConnection& bus, const QDBusMessage& call, qint64 giveUpAt)
        : bus_(bus), call_(call), giveUpAt_(giveUpAt) {}
    ~BusRequest() override { Refused(QStringLiteral("Spuštěné Somnivo požadavek neprovedlo.")); }
    BusRequest(const BusRequest&) = delete;
    BusRequest& operator=(const BusRequest&) = delete;

    bool GivenUp() const override { return MonotonicMs() >= giveUpAt_ - kReplyMarginMs; }
    void Done() override { Send(call_.createReply()); }
    void Refused(const QString& text) override {
        Send(call_.createErrorReply(kRefusedError, text));
    }

  private:
    void Send(const QDBusMessage& reply) {
        if (!answered_) {
            answered_ = true;
            bus_.send(reply);
        }
    }

    QDBusConnection bus_;
    QDBusMessage call_;
    qint64 giveUpAt_;
    bool answered_ = false;
};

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

void SingleInstance::HandOver(const QList<QByteArray>& arguments, qint64 giveUpAt,
                              const QDBusMessage& message) {
    message.setDelayedReply(true);
    auto request = std::make_shared<BusRequest>(bus_, message, giveUpAt);
    // A request that waited while this program was stopped or busy: its sender said it failed.
    if (request->GivenUp()) {
        WarnLate();
        return;
    }
    // Carried out from the event loop, after this call has returned to Qt.
    QTimer::singleShot(0, this, [this, arguments, request] {
        if (request->GivenUp()) {
            WarnLate();
        } else if (OnHandOver) {
            OnHandOver(arguments, request);
        }
    });
}

HandOverResult HandOverTo(const QDBusConnection& bus, const QList<QByteArray>& arguments) {
    using Kind = HandOverResult::Kind;
    if (!bus.isConnected()) {
        return {};
    }
    RegisterTypes();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kName, kPath, kInterface, QStringLiteral("HandOver"));
    call << QVariant::fromValue(arguments) << QVariant::fromValue(MonotonicMs() + kAnswerMs);
    call.setAutoStartService(false);
    const QDBusMessage reply =
        QDBusConnection(bus).call(call, QDBus::Block, static_cast<int>(kAnswerMs));
    if (reply.type() != QDBusMessage::ErrorMessage) {
        return {Kind::CarriedOut, {}};
    }
    if (reply.errorName() == kRefusedError) {
        return {Kind::Refused, reply.errorMessage()};
    }
    const bool noneOwnsTheName =
        QDBusError(reply).type() == QDBusError::ServiceUnknown ||
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    return {noneOwnsTheName ? Kind::NoneRunning : Kind::NoAnswer, {}};
}

std::optional<int> HandOverToRunningSomnivo(const CommandLine& line, char* programName) {
    // A core application is enough for the bus, and it needs no display; the program makes its
    // own application object afterwards.
    int argc = 1;
    char* argv[] = {programName, nullptr};
    const QString connectionName = QStringLiteral("somnivo-hand-over");
    HandOverResult result;
    {
        QCoreApplication app(argc, argv);
        result =
            HandOverTo(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName),
                       line.arguments);
        QDBusConnection::disconnectFromBus(connectionName);
    }
    return ExitCodeAfter(result);
}

std::optional<int> ExitCodeAfter(const HandOverResult& result) {
    using Kind = HandOverResult::Kind;
    switch (result.kind) {
        case Kind::CarriedOut:
            return 0;
        case Kind::Refused:
            std::fputs(QStringLiteral("somnivo: %1\n").arg(result.refusal).toUtf8().constData(),
                       stderr);
            return 1;
        case Kind::NoAnswer:
            std::fputs(NoAnswerText().toUtf8().constData(), stderr);
            return 1;
        case Kind::NoneRunning:
            break;
    }
    return std::nullopt;
}

QString NoAnswerText() {
    return QStringLiteral("somnivo: spuštěné Somnivo neodpovídá\n");
}
