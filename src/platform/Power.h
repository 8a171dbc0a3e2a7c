#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The machine's power and session requests.
enum class PowerRequest { PowerOff, Reboot, LogOff, Suspend, Hibernate };

// What the system answered to a request.
struct PowerOutcome {
    enum class Kind {
        Done,     // accepted; the system carries it out
        Blocked,  // a program holds a lock that blocks it for now
        Refused,  // not allowed, not possible, or no answer
    };
    Kind kind = Kind::Done;
    // Blocked: the program that holds the lock and its reason, as it gave them; empty when the
    // lock's holder is not known.
    QString who;
    QString why;
    // Blocked or refused: why, in a few words for the user, and the error's own text for the log.
    QString reason;
    QString error;
};

// Whether the system would carry out a request.
enum class PowerCheck {
    Yes,
    Challenge,     // only with a password
    No,            // not allowed
    NotAvailable,  // the computer cannot do it
    Unreachable,   // nobody to ask: no system bus, no logind on it, or no answer from it
    Unknown,       // another answer or error: the request itself will tell
};

// Keeps the system from going idle while it lives.
class PowerLock {
  public:
    virtual ~PowerLock() = default;
};

// The machine's power and session actions. Nothing here waits for the system: every answer comes
// later, on the event loop, never inside the call.
class Power {
  public:
    using Done = std::function<void(const PowerOutcome&)>;
    using Checked = std::function<void(PowerCheck)>;

    virtual ~Power() = default;
    // Sends the request once; `done` gets the answer. `interactive` lets the system ask the user
    // for a password.
    virtual void Request(PowerRequest request, bool interactive, Done done) = 0;
    // Whether the request would be carried out; for log-off, whether the user's session is known.
    virtual void Check(PowerRequest request, Checked checked) = 0;
    // Keeps the system from suspending on idle, for the reason `why`, until the lock goes.
    virtual std::unique_ptr<PowerLock> InhibitIdle(const QString& why) = 0;
};

// One of logind's locks: what it holds (kinds joined by ':'), who holds it and why, and its
// mode ("block" or "delay").
struct LogindInhibitor {
    QString what;
    QString who;
    QString why;
    QString mode;
};

// The locks listed in a reply to logind's ListInhibitors; none in an error reply.
QList<LogindInhibitor> InhibitorsIn(const QDBusMessage& reply);

// systemd-logind's Manager on the given bus (the system bus in the program).
class LogindPower : public Power {
  public:
    explicit LogindPower(QDBusConnection bus = QDBusConnection::systemBus());

    void Request(PowerRequest request, bool interactive, Done done) override;
    void Check(PowerRequest request, Checked checked) override;
    std::unique_ptr<PowerLock> InhibitIdle(const QString& why) override;

  private:
    using SessionFound = std::function<void(const QString& id, const QDBusMessage& error)>;
    // A property's text, empty when none came, and the reply it came in.
    using TextRead = std::function<void(const QString& text, const QDBusMessage& reply)>;
    void CallManager(const QString& method, const QVariantList& arguments, int timeoutMs,
                     std::function<void(const QDBusMessage&)> done);
    void FindOwnSession(SessionFound found);
    // Reads a text property of a logind object.
    void ReadText(const QString& path, const QString& interface, const QString& name,
                  const TextRead& read);
    void Answered(PowerRequest request, const QDBusMessage& reply, const Done& done);
    void FindBlocker(const QString& lock, const QDBusMessage& error, const Done& done);
    void CheckSession(const Checked& checked);

    QDBusConnection bus_;
    // Answers stop coming once the object goes.
    QObject context_;
};
