/*
 * Runs python-dbusmock as a child process on a private bus and drives it with blocking D-Bus
 * calls. A constructor lets Prepare set the environment and the common arguments, adds its own,
 * and has StartServer launch the process and wait for the service name. After that, MockCall
 * carries the control calls that add methods, emit signals and read back the recorded calls.
 * LogindMock and NotificationMock turn those records into plain strings and structs for tests to
 * compare.
 */
#include "support/DBusMock.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include "platform/Power.h"

namespace {

// The control interface that dbusmock adds to the mocked object; it is separate from the
// interfaces being imitated, such as kManager.
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

// Takes off one layer of D-Bus variant and returns other values as they are, so callers need not
// know whether an argument came wrapped.
QVariant Unwrapped(const QVariant& value) {
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

QString Describe(const QVariant& value) {
    return Unwrapped(value).toString();
}

// The calls of a GetCalls or GetMethodCalls answer: their names (empty for the latter) and
// arguments.
QList<std::pair<QString, QVariantList>> CallsOf(const QDBusMessage& reply, bool named) {
    QList<std::pair<QString, QVariantList>> calls;
    if (reply.arguments().isEmpty()) {
        return calls;
    }
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        // The stamp is dropped, but it has to be read: QDBusArgument hands out the fields of a
        // structure strictly in order.
        quint64 stamp = 0;
        QString name;
        QVariantList args;
        list.beginStructure();
        list >> stamp;
        if (named) {
            list >> name;
        }
        list >> args;
        list.endStructure();
        calls.append({name, args});
    }
    list.endArray();
    return calls;
}

}  // namespace

DBusMock::DBusMock(const QString& templateName, const QString& service, const QString& path,
                   bool systemBus, const QString& parameters)
    : bus_(std::make_shared<SessionBus>()), service_(service), path_(path) {
    // Prepare assigns arguments_ afresh, so it must run before anything is appended.
    Prepare(systemBus);
    arguments_ << QStringLiteral("--template") << templateName;
    if (!parameters.isEmpty()) {
        arguments_ << QStringLiteral("--parameters") << parameters;
    }
    if (bus_->Started()) {
        StartServer();
    }
}

DBusMock::DBusMock(std::shared_ptr<SessionBus> bus, const QString& service, const QString& path)
    : bus_(std::move(bus)), service_(service), path_(path) {
    Prepare(false);
    // The positional arguments are bus name, object path and interface, hence the service name
    // given twice.
    arguments_ << service << path << service;
    if (bus_->Started()) {
        StartServer();
    }
}

// Only the child's environment changes. With `systemBus` the mock is told to use the system bus,
// but the variable points that at the private daemon, so it never claims a name on the machine's
// real one.
void DBusMock::Prepare(bool systemBus) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(systemBus ? QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS")
                         : QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               bus_->Address());
    mock_.setProcessEnvironment(env);
    mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    arguments_ = QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                             systemBus ? QStringLiteral("--system") : QStringLiteral("--session")};
}

DBusMock::~DBusMock() {
    StopServer();
}

bool DBusMock::StartServer() {
    started_ = false;
    mock_.start(QStringLiteral("/usr/bin/python3"), arguments_);
    if (!mock_.waitForStarted(5000)) {
        return false;
    }
    const QDBusConnection bus = bus_->Connection();
    const QDeadlineTimer deadline(15000);
    // A running python process does not yet own the name, so the bus is asked every 50 ms for up
    // to 15 s. The connection is tested first because interface() returns null on a connection
    // that is not open.
    while (!deadline.hasExpired()) {
        if (bus.isConnected() && bus.interface()->isServiceRegistered(service_)) {
            started_ = true;
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// Asks the process to end and gives it 3 s to do so before killing it; the second wait collects
// the killed process.
void DBusMock::StopServer() {
    mock_.terminate();
    if (!mock_.waitForFinished(3000)) {
        mock_.kill();
        mock_.waitForFinished(3000);
    }
}

// Blocks for up to 5 s, so a change made through it is in place once a normal reply is back. A
// failure is not raised here but comes back as an error message, which SetManagerProperty relies
// on.
QDBusMessage DBusMock::MockCall(const QString& method, const QVariantList& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, kMock, method);
    call.setArguments(arguments);
    return Connection().call(call, QDBus::Block, 5000);
}

QStringList DBusMock::Calls() const {
    QStringList calls;
    for (const auto& [name, args] : CallsOf(MockCall(QStringLiteral("GetCalls"), {}), true)) {
        QStringList texts;
        for (const QVariant& arg : args) {
            texts << Describe(arg);
        }
        // A call with one boolean argument reads "PowerOff(true)", one without arguments
        // "PowerOff()".
        calls << name + QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return calls;
}

void DBusMock::ClearCalls() {
    MockCall(QStringLiteral("ClearCalls"), {});
}

void DBusMock::AddMethod(const QString& interface, const QString& name, const QString& in,
                         const QString& out, const QString& code) {
    MockCall(QStringLiteral("AddMethod"), {interface, name, in, out, code});
}

LogindMock::LogindMock(const QString& parameters)
    : DBusMock(QStringLiteral("logind"), kLogind, kLogindPath, true, parameters) {}

QStringList LogindMock::ActionCalls() const {
    // The anchor keeps out queries such as CanPowerOff, and the bracket keeps out longer names
    // that merely begin with one of these.
    static const QRegularExpression action(
        QStringLiteral("^(PowerOff|Reboot|TerminateSession|Suspend|Hibernate)\\("));
    return Calls().filter(action);
}

QStringList LogindMock::Inhibitors() const {
    const QDBusMessage reply =
        Connection().call(QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager,
                                                         QStringLiteral("ListInhibitors")),
                          QDBus::Block, 5000);
    QStringList held;
    for (const LogindInhibitor& lock : InhibitorsIn(reply)) {
        held << QStringList{lock.what, lock.who, lock.why, lock.mode}.join(QLatin1Char('/'));
    }
    // logind promises no order; the locks are told apart by what they hold.
    held.sort();
    return held;
}

void LogindMock::AddManagerMethod(const QString& name, const QString& in, const QString& out,
                                  const QString& code) {
    AddMethod(kManager, name, in, out, code);
}

void LogindMock::EmitManagerSignal(const QString& name, const QString& signature,
                                   const QVariantList& arguments) {
    // The signal's arguments travel as a single list, the fourth argument of EmitSignal, and
    // `signature` tells the mock which D-Bus types to give them.
    MockCall(QStringLiteral("EmitSignal"),
             {kManager, name, signature, QVariant::fromValue(arguments)});
}

void LogindMock::SetManagerProperty(const QString& name, const QVariant& value) {
    // AddProperty takes a variant, hence the explicit wrapping. It fails when the property already
    // exists, and that error is the cue to update instead; there the map wraps its values itself.
    const QDBusMessage added = MockCall(QStringLiteral("AddProperty"),
                                        {kManager, name, QVariant::fromValue(QDBusVariant(value))});
    if (added.type() == QDBusMessage::ErrorMessage) {
        MockCall(QStringLiteral("UpdateProperties"),
                 {kManager, QVariant::fromValue(QVariantMap{{name, value}})});
    }
}

QDBusUnixFileDescriptor LogindMock::Inhibit(const QString& what, const QString& who,
                                            const QString& why, const QString& mode) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager, QStringLiteral("Inhibit"));
    call << what << who << why << mode;
    const QDBusMessage reply = Connection().call(call, QDBus::Block, 5000);
    // With no argument in the reply, value(0) is an empty QVariant and the result an invalid
    // descriptor. The caller must keep the returned object, since the descriptor closes with its
    // last copy.
    return reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
}

// Capabilities "body actions" become the template parameters {"capabilities": "body actions"}. The
// text goes into the JSON as it is, so it must hold no quotes or backslashes.
NotificationMock::NotificationMock(const QString& capabilities)
    : DBusMock(QStringLiteral("notification_daemon"), kNotifications, kNotificationsPath, false,
               capabilities.isEmpty()
                   ? QString()
                   : QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities)) {}

QList<NotificationMock::Notification> NotificationMock::Notified() const {
    QList<Notification> notified;
    const QDBusMessage reply =
        MockCall(QStringLiteral("GetMethodCalls"), {QStringLiteral("Notify")});
    for (const auto& [name, args] : CallsOf(reply, false)) {
        // Notify has eight arguments: application name, replaced id, icon, summary, body, actions,
        // hints and timeout. The check makes the indexes below valid; the first and the last are
        // not kept.
        if (args.size() < 8) {
            continue;
        }
        // The hints arrive still marshalled, so qdbus_cast turns them into a map before each value
        // is unwrapped. A notification without an urgency hint gets 0.
        QVariantMap hints = qdbus_cast<QVariantMap>(Unwrapped(args[6]));
        for (QVariant& hint : hints) {
            hint = Unwrapped(hint);
        }
        notified << Notification{Unwrapped(args[1]).toUInt(),
                                 Unwrapped(args[2]).toString(),
                                 Unwrapped(args[3]).toString(),
                                 Unwrapped(args[4]).toString(),
                                 Unwrapped(args[5]).toStringList(),
                                 hints.value(QStringLiteral("urgency")).toInt(),
                                 hints};
    }
    return notified;
}

// The signature "us" stands for an unsigned 32-bit id and a string, so `id` has to go into the
// list as a uint.
void NotificationMock::Invoke(uint id, const QString& key) {
    MockCall(QStringLiteral("EmitSignal"),
             {kNotifications, QStringLiteral("ActionInvoked"), QStringLiteral("us"),
              QVariant::fromValue(QVariantList{id, key})});
}
