#include "platform/IdleTime.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QTimer>

#include "platform/DBusCall.h"

namespace {

// Asked about once a second: a source that is slower than this is as good as none.
constexpr int kTimeoutMs = 500;

// One method with no arguments that answers with the idle time in milliseconds; the service and
// its interface share their name.
class DBusIdleTime : public IdleTime {
  public:
    DBusIdleTime(QDBusConnection bus, QString service, QString path, QString method)
        : bus_(std::move(bus)),
          service_(std::move(service)),
          path_(std::move(path)),
          method_(std::move(method)) {}

    void Ask(Answered answered) override {
        const QDBusMessage call =
            QDBusMessage::createMethodCall(service_, path_, service_, method_);
        CallLater(bus_, call, kTimeoutMs, &context_,
                  [answered = std::move(answered)](const QDBusMessage& reply) {
                      bool ok = false;
                      const qint64 ms = reply.type() == QDBusMessage::ReplyMessage
                                            ? reply.arguments().value(0).toLongLong(&ok)
                                            : 0;
                      answered(ok && ms >= 0 ? std::optional<qint64>(ms) : std::nullopt);
                  });
    }

  private:
    QDBusConnection bus_;
    QString service_;
    QString path_;
    QString method_;
    QObject context_;
};

}  // namespace

std::unique_ptr<IdleTime> MutterIdleTime(QDBusConnection bus) {
    return std::make_unique<DBusIdleTime>(
        std::move(bus), QStringLiteral("org.gnome.Mutter.IdleMonitor"),
        QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), QStringLiteral("GetIdletime"));
}

std::unique_ptr<IdleTime> ScreenSaverIdleTime(QDBusConnection bus) {
    return std::make_unique<DBusIdleTime>(
        std::move(bus), QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
}

FirstIdleTime::FirstIdleTime(std::vector<std::unique_ptr<IdleTime>> sources)
    : sources_(std::move(sources)) {}

void FirstIdleTime::Ask(Answered answered) {
    AskFrom(0, std::move(answered));
}

void FirstIdleTime::AskFrom(size_t index, Answered answered) {
    if (index >= sources_.size()) {
        QTimer::singleShot(0, &context_, [answered = std::move(answered)] { answered({}); });
        return;
    }
    // Each source answers only while it lives, and the sources live as long as this object.
    sources_[index]->Ask([this, index, answered](std::optional<qint64> idleMs) {
        if (idleMs) {
            answered(idleMs);
        } else {
            AskFrom(index + 1, answered);
        }
    });
}

std::unique_ptr<IdleTime> DesktopIdleTime() {
    std::vector<std::unique_ptr<IdleTime>> sources;
    sources.push_back(MutterIdleTime(QDBusConnection::sessionBus()));
    sources.push_back(ScreenSaverIdleTime(QDBusConnection::sessionBus()));
    // An X server under Wayland sees only the input of its own windows.
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    if (x11 != nullptr && x11->connection() != nullptr &&
        QGuiApplication::platformName() == QLatin1String("xcb") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        sources.push_back(XServerIdleTime(x11->connection()));
    }
    return std::make_unique<FirstIdleTime>(std::move(sources));
}
