#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

struct CommandLine;

// One Somnivo per user: the first start owns a name on the session bus, and a later start hands
// it its command line and ends. Without a session bus every start stands alone.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.somnivo.Somnivo")

  public:
    SingleInstance();
    ~SingleInstance() override;

    // Owns the name on `bus`; false without a bus or when another process owns it.
    bool Claim(const QDBusConnection& bus);

    // Receives a later start's arguments, every path absolute, from the event loop once the
    // call has been answered.
    std::function<void(const QList<QByteArray>&)> OnHandOver;

  public Q_SLOTS:
    // The method of the bus.
    void HandOver(const QList<QByteArray>& arguments);

  private:
    QDBusConnection bus_;
};

enum class HandOverResult { NoneRunning, HandedOver, Failed };

// Hands `arguments` to the Somnivo that owns the name on `bus`.
HandOverResult HandOverTo(const QDBusConnection& bus, const QList<QByteArray>& arguments);

// Before the program makes its application object: hands the command line to a running Somnivo
// of this user, without needing a display. The exit code of this start when it ends here (0
// handed over, 1 when the running one did not answer); none when this start is the first.
std::optional<int> HandOverToRunningSomnivo(const CommandLine& line, char* programName);

// Ends a later start after a hand-over: 0 handed over, 1 (with NoAnswerText() on standard
// error) when the running one did not answer; none when no Somnivo runs.
std::optional<int> ExitCodeAfter(HandOverResult result);

// The message printed when the running Somnivo did not take a later start's command line.
QString NoAnswerText();
