#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class OutsideRequest;
class QDBusMessage;
struct CommandLine;

// One Somnivo per user: the first start owns a name on the session bus, and a later start hands
// it its command line and waits for the outcome. Without a session bus every start stands alone.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.somnivo.Somnivo")

  public:
    SingleInstance();
    ~SingleInstance() override;

    // Owns the name on `bus`; false without a bus or when another process owns it.
    bool Claim(const QDBusConnection& bus);

    // Receives a later start's arguments, every path absolute, and the request to answer once
    // they were carried out or refused. Called from the event loop, never for a request whose
    // sender has already given up.
    std::function<void(const QList<QByteArray>&, std::shared_ptr<OutsideRequest>)> OnHandOver;

  public Q_SLOTS:
    // The method of the bus. `giveUpAt` is when the sender stops waiting, in milliseconds of
    // the system's monotonic clock.
    void HandOver(const QList<QByteArray>& arguments, qint64 giveUpAt, const QDBusMessage& message);

  private:
    QDBusConnection bus_;
};

struct HandOverResult {
    enum class Kind { NoneRunning, CarriedOut, Refused, NoAnswer };
    Kind kind = Kind::NoneRunning;
    QString refusal;  // the running one's own words, with Refused
};

// Hands `arguments` to the Somnivo that owns the name on `bus` and waits for its answer.
HandOverResult HandOverTo(const QDBusConnection& bus, const QList<QByteArray>& arguments);

// Before the program makes its application object: hands the command line to a running Somnivo
// of this user, without needing a display. The exit code of this start when it ends here (see
// ExitCodeAfter); none when this start is the first.
std::optional<int> HandOverToRunningSomnivo(const CommandLine& line, char* programName);

// Ends a later start after a hand-over: 0 carried out; 1 when the running one refused (its
// message on standard error) or did not answer (NoAnswerText()); none when no Somnivo runs.
std::optional<int> ExitCodeAfter(const HandOverResult& result);

// The message printed when the running Somnivo did not take a later start's command line.
QString NoAnswerText();
