/*
 * Asks systemd-logind over D-Bus to power off, reboot, sleep or end the user's session, says
 * beforehand whether it would, and holds off idling. Calls to the manager object go through
 * CallManager and property reads through ReadText; both hand the reply to a callback, so a task of
 * several steps is a chain of callbacks, each starting the next. A refused request may take two
 * more questions, whether a lock blocks it and who holds that lock, before the caller gets its
 * single outcome. Error names become short reasons for the user through one table, which also
 * tells a silent service from a real refusal.
 */
#include "platform/Power.h"

#include <unistd.h>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QTimer>

#include "platform/DBusCall.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Answered compares against this name before it looks at the table of known errors, since it calls
// for a search for the lock's holder and not just a reason.
const QString kBlockedByInhibitor = QStringLiteral("org.freedesktop.login1.BlockedByInhibitorLock");
// logind answers at once; the bound only keeps a hung logind from holding a request forever.
constexpr int kTimeoutMs = 10000;
// Someone may be typing a password.
constexpr int kInteractiveTimeoutMs = 300000;

// Check puts "Can" before these names, so Suspend is asked after as "CanSuspend". Log-off is the
// odd one: its method takes a session id where the others take the interactive flag, and it has no
// "Can" form here.
QString MethodOf(PowerRequest request) {
    switch (request) {
        case PowerRequest::PowerOff:
            return QStringLiteral("PowerOff");
        case PowerRequest::Reboot:
            return QStringLiteral("Reboot");
        case PowerRequest::LogOff:
            return QStringLiteral("TerminateSession");
        case PowerRequest::Suspend:
            return QStringLiteral("Suspend");
        case PowerRequest::Hibernate:
            return QStringLiteral("Hibernate");
    }
    return {};
}

// The kind of lock that blocks the request; log-off takes none.
QString LockOf(PowerRequest request) {
    switch (request) {
        case PowerRequest::PowerOff:
        case PowerRequest::Reboot:
            return QStringLiteral("shutdown");
        case PowerRequest::Suspend:
        case PowerRequest::Hibernate:
            return QStringLiteral("sleep");
        case PowerRequest::LogOff:
            // Falls to the empty string below, which Answered reads as having no kind of lock to
            // ask about.
            break;
    }
    return {};
}

// The errors a user can meet, in a few words. `unreachable`: nobody answered (no bus, no logind,
// or no answer in time), which says nothing about the session or the request itself.
struct KnownError {
    // Compared whole with the error name of the reply.
    const char* name;
    bool unreachable;
    // UTF-8 text for the user; it has to go through QString::fromUtf8, as the accents would be
    // lost in a Latin-1 conversion.
    const char* reason;
};
constexpr const char* kNoAnswer = "služba systemd-logind neodpověděla";
constexpr const char* kNoBus = "systémová sběrnice D-Bus není dostupná";
constexpr const char* kNoLogind = "služba systemd-logind není dostupná";
constexpr const char* kDenied = "chybí oprávnění";
constexpr const char* kUnknownAction = "služba systemd-logind tuto akci nezná";
constexpr const char* kCannot = "tento počítač akci neumí";
constexpr const char* kNoSession = "systém nezná relaci uživatele";
constexpr const char* kBlocked = "drží zámek proti této akci";
constexpr KnownError kKnownErrors[] = {
    {"org.freedesktop.DBus.Error.NoReply", true, kNoAnswer},
    {"org.freedesktop.DBus.Error.Timeout", true, kNoAnswer},
    {"org.freedesktop.DBus.Error.TimedOut", true, kNoAnswer},
    {"org.freedesktop.DBus.Error.Disconnected", true, kNoBus},
    {"org.freedesktop.DBus.Error.NoServer", true, kNoBus},
    {"org.freedesktop.DBus.Error.ServiceUnknown", true, kNoLogind},
    {"org.freedesktop.DBus.Error.NameHasNoOwner", true, kNoLogind},
    {"org.freedesktop.DBus.Error.AccessDenied", false, kDenied},
    {"org.freedesktop.DBus.Error.AuthFailed", false, kDenied},
    {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", false, "vyžaduje zadání hesla"},
    {"org.freedesktop.login1.BlockedByInhibitorLock", false, kBlocked},
    {"org.freedesktop.DBus.Error.UnknownMethod", false, kUnknownAction},
    {"org.freedesktop.DBus.Error.UnknownObject", false, kUnknownAction},
    {"org.freedesktop.DBus.Error.UnknownInterface", false, kUnknownAction},
    {"org.freedesktop.DBus.Error.NotSupported", false, kCannot},
    {"org.freedesktop.login1.SleepVerbNotSupported", false, kCannot},
    {"org.freedesktop.login1.NoSuchSession", false, kNoSession},
    {"org.freedesktop.login1.NoSessionForPID", false, kNoSession},
};

// The pointer leads into the constant table, so it stays good after the message is gone. A message
// that is no error has an empty error name, matches no entry and gives nullptr.
const KnownError* KnownErrorOf(const QDBusMessage& error) {
    for (const KnownError& known : kKnownErrors) {
        if (error.errorName() == QLatin1String(known.name)) {
            return &known;
        }
    }
    return nullptr;
}

// An error missing from the table counts as an answer: somebody refused, even if we cannot say
// why.
bool Unreachable(const QDBusMessage& error) {
    const KnownError* known = KnownErrorOf(error);
    return known != nullptr && known->unreachable;
}

QString ReasonOf(const QDBusMessage& error) {
    const KnownError* known = KnownErrorOf(error);
    return QString::fromUtf8(known != nullptr ? known->reason : "neočekávaná chyba systému");
}

// Who and why stay empty, as no lock is to blame. The short reason comes from the table, while the
// last field keeps the error's own text.
PowerOutcome Refused(const QDBusMessage& error) {
    return {PowerOutcome::Kind::Refused, {}, {}, ReasonOf(error), ErrorTextOf(error)};
}

// A reply without arguments carries no error name, so it ends as Unknown and not as Unreachable.
// The same goes for any answer word other than the four compared here.
PowerCheck CheckOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return Unreachable(reply) ? PowerCheck::Unreachable : PowerCheck::Unknown;
    }
    const QString answer = reply.arguments().first().toString();
    if (answer == QLatin1String("yes")) {
        return PowerCheck::Yes;
    }
    if (answer == QLatin1String("challenge")) {
        return PowerCheck::Challenge;
    }
    if (answer == QLatin1String("no")) {
        return PowerCheck::No;
    }
    return answer == QLatin1String("na") ? PowerCheck::NotAvailable : PowerCheck::Unknown;
}

// Whether logind's list of lock kinds, joined by ':', holds `lock`; any list does when it is
// empty.
bool ListsLock(const QString& kinds, const QString& lock) {
    // Compares whole entries: "sleep" is found in "shutdown:sleep" but not in
    // "handle-suspend-key:idle". An empty `kinds` splits into one empty entry, so it holds no
    // named lock.
    return lock.isEmpty() || kinds.split(QLatin1Char(':')).contains(lock);
}

// The first listed block lock on `lock` (any kind when empty), as who and why.
std::pair<QString, QString> BlockerOf(const QDBusMessage& reply, const QString& lock) {
    std::pair<QString, QString> found;
    for (const LogindInhibitor& held : InhibitorsIn(reply)) {
        // Once a name is found, later locks are passed over. Only mode "block" counts, because a
        // "delay" lock merely postpones the action. If the list could not be had, the loop has
        // nothing to go through and both texts stay empty.
        if (found.first.isEmpty() && held.mode == QLatin1String("block") &&
            ListsLock(held.what, lock)) {
            found = {held.who, held.why};
        }
    }
    return found;
}

// An idle lock: logind keeps it while the descriptor it handed out is open. A descriptor that
// comes after the lock was let go is closed with its answer.
class LogindLock : public PowerLock {
  public:
    struct State {
        QDBusUnixFileDescriptor descriptor;
    };
    // The lock owns the state; the pending answer in InhibitIdle has only a weak reference.
    // Destroying the lock therefore frees the state and closes the descriptor, which releases the
    // lock in logind. A strong reference kept elsewhere would hold it longer.
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace

// A failed call gives an empty list, the same as no locks at all.
QList<LogindInhibitor> InhibitorsIn(const QDBusMessage& reply) {
    QList<LogindInhibitor> locks;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return locks;
    }
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        LogindInhibitor held;
        uint uid = 0;
        uint pid = 0;
        list.beginStructure();
        // The order is that of the fields in the message and must not change. The user and process
        // ids are read only to get past them.
        list >> held.what >> held.who >> held.why >> held.mode >> uid >> pid;
        list.endStructure();
        locks << held;
    }
    list.endArray();
    return locks;
}

LogindPower::LogindPower(QDBusConnection bus) : bus_(std::move(bus)) {}

// The types in `arguments` decide the D-Bus signature: a bool, a uint and a QString go out as "b",
// "u" and "s". A value of another type would not match the method logind offers.
void LogindPower::CallManager(const QString& method, const QVariantList& arguments, int timeoutMs,
                              std::function<void(const QDBusMessage&)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    call.setArguments(arguments);
    CallLater(bus_, call, timeoutMs, &context_, std::move(done));
}

// Gives the id from the environment, or else asks logind for the session of this process and then
// for that session's Id. On failure `found` gets an empty id with the reply that went wrong.
void LogindPower::FindOwnSession(SessionFound found) {
    const QString fromEnvironment = qEnvironmentVariable("XDG_SESSION_ID");
    if (!fromEnvironment.isEmpty()) {
        // Goes through the event loop so that `found` does not run inside this call, and is
        // dropped if `context_` is gone by then. The empty message stands for no error.
        QTimer::singleShot(0, &context_,
                           [found, fromEnvironment] { found(fromEnvironment, QDBusMessage()); });
        return;
    }
    auto askId = [this, found](const QDBusMessage& path) {
        if (path.type() != QDBusMessage::ReplyMessage || path.arguments().isEmpty()) {
            found({}, path);
            return;
        }
        // logind answers with an object path, but TerminateSession and GetSession want the id, so
        // one more read is needed. `found` serves directly as its callback: text first, then the
        // reply.
        ReadText(path.arguments().first().value<QDBusObjectPath>().path(),
                 QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Id"), found);
    };
    // The cast matters: the method takes an unsigned number, and pid_t is signed.
    CallManager(QStringLiteral("GetSessionByPID"), {static_cast<uint>(::getpid())}, kTimeoutMs,
                askId);
}

void LogindPower::Request(PowerRequest request, bool interactive, Done done) {
    // For log-off this longer wait is all that `interactive` changes, as TerminateSession has no
    // such flag.
    const int timeoutMs = interactive ? kInteractiveTimeoutMs : kTimeoutMs;
    auto answered = [this, request, done](const QDBusMessage& reply) {
        Answered(request, reply, done);
    };
    if (request != PowerRequest::LogOff) {
        CallManager(MethodOf(request), {interactive}, timeoutMs, answered);
        return;
    }
    FindOwnSession([this, timeoutMs, answered, done](const QString& id, const QDBusMessage& error) {
        if (id.isEmpty()) {
            const QString noSession = QString::fromUtf8(kNoSession);
            // An id can also be empty after a reply that is no error, for example one without
            // arguments. There is then no error to translate, so the same text serves as reason
            // and as detail.
            done(error.type() == QDBusMessage::ErrorMessage
                     ? Refused(error)
                     : PowerOutcome{PowerOutcome::Kind::Refused, {}, {}, noSession, noSession});
            return;
        }
        CallManager(MethodOf(PowerRequest::LogOff), {id}, timeoutMs, answered);
    });
}

// Sorts the reply in order: success, a block named as such, a refusal that needs no more
// questions, and last a refusal that may hide a block. Each path leads to one call of `done`.
void LogindPower::Answered(PowerRequest request, const QDBusMessage& reply, const Done& done) {
    if (reply.type() == QDBusMessage::ReplyMessage) {
        done({});
        return;
    }
    const QString lock = LockOf(request);
    if (reply.errorName() == kBlockedByInhibitor) {
        FindBlocker(lock, reply, done);
        return;
    }
    // Without a lock kind there is nothing to look up, and a service that did not answer would
    // only make the user wait through another timeout.
    if (lock.isEmpty() || Unreachable(reply)) {
        done(Refused(reply));
        return;
    }
    // An older logind refuses a blocked request like any other; its list of blocked actions
    // tells the two apart.
    ReadText(kManagerPath, kManager, QStringLiteral("BlockInhibited"),
             [this, reply, lock, done](const QString& blocked, const QDBusMessage&) {
                 // For Suspend, "shutdown:sleep" leads to the search for the holder, "shutdown"
                 // alone to the plain refusal. A failed read gives an empty text and so also the
                 // refusal, with the first error and not that of the read.
                 if (ListsLock(blocked, lock)) {
                     FindBlocker(lock, reply, done);
                 } else {
                     done(Refused(reply));
                 }
             });
}

// The text is empty both for a failed read and for an empty property; the reply passed along tells
// them apart.
void LogindPower::ReadText(const QString& path, const QString& interface, const QString& name,
                           const TextRead& read) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
    get << interface << name;
    CallLater(bus_, get, kTimeoutMs, &context_, [read](const QDBusMessage& reply) {
        const bool answered =
            reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
        // Properties.Get wraps the value in a variant, which has to be opened before the text can
        // be taken.
        read(answered ? reply.arguments().first().value<QDBusVariant>().variant().toString()
                      : QString(),
             reply);
    });
}

// The outcome is Blocked even when the list fails or names nobody; who and why are then empty. The
// detail is the text of the refused request, kept in the callback, not that of the listing.
void LogindPower::FindBlocker(const QString& lock, const QDBusMessage& error, const Done& done) {
    CallManager(
        QStringLiteral("ListInhibitors"), {}, kTimeoutMs,
        [lock, error = ErrorTextOf(error), done](const QDBusMessage& reply) {
            const auto [who, why] = BlockerOf(reply, lock);
            done({PowerOutcome::Kind::Blocked, who, why, QString::fromUtf8(kBlocked), error});
        });
}

void LogindPower::Check(PowerRequest request, Checked checked) {
    if (request == PowerRequest::LogOff) {
        CheckSession(checked);
        return;
    }
    CallManager(QStringLiteral("Can") + MethodOf(request), {}, kTimeoutMs,
                [checked](const QDBusMessage& reply) { checked(CheckOf(reply)); });
}

// Log-off needs the user's session, and logind to end it: a session named by the environment
// is asked after too.
void LogindPower::CheckSession(const Checked& checked) {
    FindOwnSession([this, checked](const QString& id, const QDBusMessage& error) {
        if (id.isEmpty()) {
            checked(Unreachable(error) ? PowerCheck::Unreachable : PowerCheck::NotAvailable);
            return;
        }
        CallManager(QStringLiteral("GetSession"), {id}, kTimeoutMs,
                    [checked](const QDBusMessage& reply) {
                        // Only the fact of an answer counts, not the path in it. An XDG_SESSION_ID
                        // that logind does not know brings an error here and ends as NotAvailable.
                        if (reply.type() == QDBusMessage::ReplyMessage) {
                            checked(PowerCheck::Yes);
                        } else {
                            checked(Unreachable(reply) ? PowerCheck::Unreachable
                                                       : PowerCheck::NotAvailable);
                        }
                    });
    });
}

// Returns before logind has answered, so the lock takes hold only when the descriptor arrives. If
// the call fails, the caller is not told and holds an object without a descriptor.
std::unique_ptr<PowerLock> LogindPower::InhibitIdle(const QString& why) {
    auto lock = std::make_unique<LogindLock>();
    std::weak_ptr<LogindLock::State> state = lock->state;
    CallManager(QStringLiteral("Inhibit"),
                {QStringLiteral("idle"), QStringLiteral("Somnivo"), why, QStringLiteral("block")},
                kTimeoutMs, [state](const QDBusMessage& reply) {
                    // Empty when the caller has already let the lock go; otherwise it keeps the
                    // state alive while the descriptor is stored.
                    const auto held = state.lock();
                    if (held && reply.type() == QDBusMessage::ReplyMessage &&
                        !reply.arguments().isEmpty()) {
                        held->descriptor =
                            reply.arguments().first().value<QDBusUnixFileDescriptor>();
                    }
                });
    return lock;
}
