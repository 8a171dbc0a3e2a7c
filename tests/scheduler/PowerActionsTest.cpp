/*
 * Checks how power actions reach systemd-logind over D-Bus and how its answers and errors come
 * back. PerformPowerAction turns a row of the action table into a request, LogindPower sends it,
 * and a PowerOutcome arrives later through a callback; IdleInhibitors holds idle locks through the
 * same LogindPower. A mock logind on a bus of its own records the calls, so nothing is really
 * switched off. Methods that a test replaced on the mock stay replaced, which is why the set-up
 * puts the plain ones back. The tests without logind use an empty bus or none at all.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <optional>

#include "platform/Power.h"
#include "scheduler/IdleInhibitors.h"
#include "scheduler/PowerActions.h"
#include "support/DBusMock.h"
#include "support/ScopedEnv.h"
#include "support/SessionBus.h"

namespace {

// Sends a request and waits for its answer, which must not come inside the call.
PowerOutcome Answer(const std::function<void(Power::Done)>& request) {
    // The callback writes into this local by reference, so the function must not return while an
    // answer may still come.
    std::optional<PowerOutcome> outcome;
    request([&outcome](const PowerOutcome& answer) { outcome = answer; });
    // Callers may rely on the callback running after the call has returned, so an early answer is
    // an error even if its content is right.
    EXPECT_FALSE(outcome.has_value()) << "answered inside the call";
    // Longer than any request may take, so the answer never comes after this frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    // After a timeout the default outcome is returned instead of reading an empty optional; the
    // failure is already recorded above.
    return outcome.value_or(PowerOutcome{});
}

class PowerActionsTest : public ::testing::Test {
  protected:
    // One mock serves the whole suite, so the bus and the mock process start once and not for each
    // test.
    static void SetUpTestSuite() { mock_ = new LogindMock; }
    static void TearDownTestSuite() {
        delete mock_;
        mock_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running against a mock that is not
        // there.
        ASSERT_TRUE(mock_->Started()) << "dbus-daemon or python3-dbusmock did not start";
        // Empty code makes a method succeed. PowerOff and Suspend are set again here because later
        // tests replace them with ones that raise errors.
        mock_->AddManagerMethod("PowerOff", "b", "", "");
        mock_->AddManagerMethod("Suspend", "b", "", "");
        mock_->SetManagerProperty("BlockInhibited", QString());
        mock_->ClearCalls();
    }

    static LogindMock* mock_;
};
LogindMock* PowerActionsTest::mock_ = nullptr;

TEST_F(PowerActionsTest, EachActionReachesLogindOnceWithItsArgument) {
    // With the session named in the environment, log-off needs no lookup, so one call is enough
    // and it carries this id.
    ScopedEnv session("XDG_SESSION_ID", "c7");
    struct Case {
        int action;
        bool interactive;
        const char* call;
    };
    const Case cases[] = {
        {0, false, "PowerOff(false)"},      {1, false, "Reboot(false)"},
        {2, false, "TerminateSession(c7)"}, {3, false, "Suspend(false)"},
        {4, false, "Hibernate(false)"},     {0, true, "PowerOff(true)"},
        {3, true, "Suspend(true)"},
    };
    LogindPower power(mock_->Connection());
    for (const Case& c : cases) {
        mock_->ClearCalls();
        const PowerOutcome outcome = Answer([&](Power::Done done) {
            EXPECT_TRUE(PerformPowerAction(power, PowerActionOf(c.action), c.interactive, done));
        });
        EXPECT_EQ(outcome.kind, PowerOutcome::Kind::Done) << c.call;
        // The whole list is compared, so a second call or an extra lookup fails the row as well.
        EXPECT_EQ(mock_->Calls(), QStringList{QString::fromLatin1(c.call)}) << c.call;
    }
}

// The items, the command line and logind read the same row; the row's place is the item index
// that the settings file stores.
TEST(PowerActionTable, EachItemHasOneRowReadTheSameEverywhere) {
    struct Case {
        int item;
        const char* text;
        const char* name;
        std::optional<PowerRequest> request;
        bool endsSession;
    };
    const Case cases[] = {
        {0, "vypnout počítač", "poweroff", PowerRequest::PowerOff, true},
        {1, "restartovat", "reboot", PowerRequest::Reboot, true},
        {2, "odhlásit uživatele", "logout", PowerRequest::LogOff, true},
        {3, "úsporný režim", "suspend", PowerRequest::Suspend, false},
        {4, "režim spánku", "hibernate", PowerRequest::Hibernate, false},
        // The program stops its own player: nothing to ask the system.
        {5, "jen zastavit hudbu", "stop", std::nullopt, false},
    };
    // Fatal on purpose: the loop indexes the table by item, and a shorter table would be read past
    // its end.
    ASSERT_EQ(PowerActions().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PowerAction action = PowerActionOf(c.item);
        EXPECT_EQ(PowerActions()[c.item].action, action);
        EXPECT_EQ(PowerActionText(action), QString::fromUtf8(c.text));
        EXPECT_EQ(PowerActionNamed(c.name), action);
        EXPECT_EQ(RequestOf(action), c.request);
        EXPECT_EQ(EndsSession(action), c.endsSession);
    }
    // No item chosen, or a name nobody knows, is no action.
    for (int item : {-1, 6}) {
        EXPECT_EQ(InfoOf(PowerActionOf(item)), nullptr);
        EXPECT_TRUE(PowerActionText(PowerActionOf(item)).isEmpty());
        EXPECT_FALSE(RequestOf(PowerActionOf(item)).has_value());
        EXPECT_FALSE(EndsSession(PowerActionOf(item)));
    }
    // Names must match exactly: capitals, a trailing space or another word for the same thing are
    // not accepted.
    for (const char* name : {"", "PowerOff", "shutdown", "suspend "}) {
        EXPECT_FALSE(PowerActionNamed(name).has_value()) << name;
    }
}

TEST_F(PowerActionsTest, LogOffFindsTheOwnSessionByPidWhenTheEnvironmentHasNone) {
    qunsetenv("XDG_SESSION_ID");
    mock_->MockCall("AddSession", {QString("s42"), QString("seat0"), 1000u, QString("user"), true});
    // The mock answers with an object path, while TerminateSession takes the bare id, so "s42" has
    // to be found from it.
    mock_->AddManagerMethod("GetSessionByPID", "u", "o",
                            "ret = dbus.ObjectPath('/org/freedesktop/login1/session/s42')");
    mock_->ClearCalls();

    LogindPower power(mock_->Connection());
    EXPECT_EQ(Answer([&](Power::Done done) {
                  PerformPowerAction(power, PowerAction::LogOff, false, done);
              }).kind,
              PowerOutcome::Kind::Done);
    const QStringList calls = mock_->Calls();
    ASSERT_EQ(calls.size(), 2);
    // The argument is the process's own pid, which differs from run to run, so just the method
    // name is compared.
    EXPECT_TRUE(calls[0].startsWith("GetSessionByPID("));
    EXPECT_EQ(calls[1], "TerminateSession(s42)");
}

TEST_F(PowerActionsTest, ActionIndexOutsideTheTableDoesNothing) {
    LogindPower power(mock_->Connection());
    bool answered = false;
    EXPECT_FALSE(PerformPowerAction(power, PowerActionOf(-1), false,
                                    [&](const PowerOutcome&) { answered = true; }));
    // Row 5 is in the table, but stopping the music asks nothing of the system, so it is turned
    // down just like -1: the call returns false and the callback is never run.
    EXPECT_FALSE(PerformPowerAction(power, PowerActionOf(5), false,
                                    [&](const PowerOutcome&) { answered = true; }));
    // Answers come late by design, so the events run for a while before the absence of one means
    // anything.
    QTest::qWait(100);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(mock_->Calls().isEmpty());
}

// A refusal is told apart from a lock that blocks the action for now; the blocker is named from
// logind's list of locks, whose first block lock on the action's kind counts.
TEST_F(PowerActionsTest, ErrorsAreToldApartAsBlockedOrRefused) {
    // The mock runs this text as the body of the method, so the call fails with the given D-Bus
    // error name and message.
    const QString blocked =
        "raise dbus.exceptions.DBusException('Operation inhibited', "
        "name='org.freedesktop.login1.BlockedByInhibitorLock')";
    const QString denied =
        "raise dbus.exceptions.DBusException('Access denied', "
        "name='org.freedesktop.DBus.Error.AccessDenied')";
    struct Case {
        const char* method;
        QString code;
        const char* blockInhibited;
        PowerOutcome::Kind kind;
        const char* who;
        const char* error;
    };
    // The error name alone can mean blocked. A plain denial counts as blocked when BlockInhibited
    // lists the kind of the action: "shutdown:idle" does so for PowerOff, while "shutdown" says
    // nothing about Suspend and leaves it refused.
    const Case cases[] = {
        {"PowerOff", blocked, "", PowerOutcome::Kind::Blocked, "Zálohování", "Operation inhibited"},
        {"PowerOff", denied, "shutdown:idle", PowerOutcome::Kind::Blocked, "Zálohování",
         "Access denied"},
        {"PowerOff", denied, "", PowerOutcome::Kind::Refused, "", "Access denied"},
        {"Suspend", denied, "shutdown", PowerOutcome::Kind::Refused, "", "Access denied"},
        // Blocked, but by nobody logind lists.
        {"Suspend", blocked, "", PowerOutcome::Kind::Blocked, "", "Operation inhibited"},
        // Last: logind lets go of the lock taken for it a moment after the descriptor closes.
        {"Suspend", denied, "sleep", PowerOutcome::Kind::Blocked, "Přehrávač", "Access denied"},
    };
    // A lock lasts as long as its descriptor is open, so both are kept in variables until the test
    // ends.
    const QDBusUnixFileDescriptor backup =
        mock_->Inhibit("shutdown", "Zálohování", "Probíhá záloha", "block");
    // A delay lock merely puts sleep off for a moment. It must not be named as the blocker, which
    // is why the blocked Suspend without a block lock expects an empty name.
    const QDBusUnixFileDescriptor delay = mock_->Inhibit("sleep", "Síť", "Odpojuje se", "delay");
    LogindPower power(mock_->Connection());
    for (const Case& c : cases) {
        // Puts back the methods that the previous row replaced and empties the call log.
        SetUp();
        mock_->AddManagerMethod(c.method, "b", "", c.code);
        mock_->SetManagerProperty("BlockInhibited", QString::fromLatin1(c.blockInhibited));
        // Declared inside the loop so that the lock is let go with the row and cannot change
        // another one. Its "sleep:idle" names two kinds, and the one that fits the action is
        // enough.
        std::optional<QDBusUnixFileDescriptor> player;
        if (QString::fromUtf8(c.who) == "Přehrávač") {
            player = mock_->Inhibit("sleep:idle", "Přehrávač", "Hraje film", "block");
        }
        const PowerRequest request =
            QString(c.method) == "PowerOff" ? PowerRequest::PowerOff : PowerRequest::Suspend;
        const PowerOutcome outcome =
            Answer([&](Power::Done done) { power.Request(request, false, done); });
        const QString label = QString("%1 %2").arg(c.method, c.blockInhibited);
        EXPECT_EQ(outcome.kind, c.kind) << label.toStdString();
        EXPECT_EQ(outcome.who, QString::fromUtf8(c.who)) << label.toStdString();
        EXPECT_EQ(outcome.error, QString::fromLatin1(c.error)) << label.toStdString();
        // The action is requested once: finding out who blocks it must not send it again.
        EXPECT_EQ(mock_->ActionCalls().size(), 1) << label.toStdString();
    }
}

TEST_F(PowerActionsTest, IdleLocksAreHeldWhileTheirReasonsLast) {
    LogindPower power(mock_->Connection());
    const QString armed = "idle/Somnivo/Je nastaven vypínač/block";
    const QString playing = "idle/Somnivo/Přehrává se hudba/block";
    IdleInhibitors locks(power);
    // Locks are taken and let go asynchronously, so the list is polled until it matches. An entry
    // reads what, who, why and mode, and the order counts too.
    auto heldAre = [&](const QStringList& expected) {
        return QTest::qWaitFor([&] { return mock_->Inhibitors() == expected; }, 5000);
    };
    locks.Follow(true, false, false);
    EXPECT_TRUE(heldAre({armed}));
    locks.Follow(true, true, false);
    EXPECT_TRUE(heldAre({armed, playing}));
    locks.Follow(true, true, true);  // an action is asked for: both go first
    EXPECT_TRUE(heldAre({}));
    // The action is no longer asked for and the timer is no longer armed, so just the lock for the
    // playing music comes back.
    locks.Follow(false, true, false);
    EXPECT_TRUE(heldAre({playing}));
    locks.Follow(false, false, false);
    EXPECT_TRUE(heldAre({}));

    // Let go before logind answered: the lock it hands out is closed with the answer.
    locks.Follow(true, false, false);
    locks.Follow(false, false, false);
    // The list is empty at this moment in any case. The pause gives a lock that was wrongly kept
    // the time to show up in it.
    QTest::qWait(300);
    EXPECT_TRUE(heldAre({}));
}

// With no system bus, or none with logind on it, every request is refused later and every
// check says that logind cannot be reached: log-off too, with a session named by the
// environment.
TEST(PowerWithoutLogind, EveryRequestIsRefusedLaterAndNothingCanBeChecked) {
    SessionBus empty;
    ASSERT_TRUE(empty.Started());
    // First an address where no bus listens, then a working bus on which nobody answers for
    // logind.
    const QDBusConnection buses[] = {
        QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), QString("no-bus")),
        empty.Connection()};
    for (const QDBusConnection& bus : buses) {
        LogindPower power(bus);
        // Rows 0 to 4 are those with a request. Row 5 has none, so taking the value of RequestOf
        // below would not be valid for it.
        for (int action = 0; action < 5; ++action) {
            ScopedEnv session("XDG_SESSION_ID", action == 2 ? "c7" : "");
            const PowerOutcome outcome = Answer([&](Power::Done done) {
                PerformPowerAction(power, PowerActionOf(action), false, done);
            });
            EXPECT_EQ(outcome.kind, PowerOutcome::Kind::Refused) << action;
            EXPECT_FALSE(outcome.error.isEmpty()) << action;
            std::optional<PowerCheck> check;
            power.Check(*RequestOf(PowerActionOf(action)),
                        [&](PowerCheck answer) { check = answer; });
            EXPECT_FALSE(check.has_value());
            // Fatal, because the next line reads the value and the callback refers to a local of
            // this round.
            ASSERT_TRUE(QTest::qWaitFor([&] { return check.has_value(); }, 5000));
            EXPECT_EQ(*check, PowerCheck::Unreachable) << action;
        }
        // The caller gets an object to hold even when no lock could be taken, so it need not treat
        // this case apart.
        EXPECT_NE(power.InhibitIdle("x"), nullptr);
    }
}

// Each error a user can meet is told in a few words of the user's language; the error's own
// text is kept for the log.
TEST_F(PowerActionsTest, ErrorsAreToldInShortReasons) {
    SessionBus empty;
    ASSERT_TRUE(empty.Started());
    enum class Bus { Logind, WithoutLogind, None };
    struct Case {
        Bus bus;
        const char* name;  // of the error logind raises
        PowerOutcome::Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {Bus::None, "", PowerOutcome::Kind::Refused, "systémová sběrnice D-Bus není dostupná"},
        {Bus::WithoutLogind, "", PowerOutcome::Kind::Refused,
         "služba systemd-logind není dostupná"},
        {Bus::Logind, "org.freedesktop.DBus.Error.NoReply", PowerOutcome::Kind::Refused,
         "služba systemd-logind neodpověděla"},
        {Bus::Logind, "org.freedesktop.DBus.Error.AccessDenied", PowerOutcome::Kind::Refused,
         "chybí oprávnění"},
        {Bus::Logind, "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
         PowerOutcome::Kind::Refused, "vyžaduje zadání hesla"},
        {Bus::Logind, "org.freedesktop.login1.BlockedByInhibitorLock", PowerOutcome::Kind::Blocked,
         "drží zámek proti této akci"},
        {Bus::Logind, "org.freedesktop.DBus.Error.UnknownMethod", PowerOutcome::Kind::Refused,
         "služba systemd-logind tuto akci nezná"},
        {Bus::Logind, "org.freedesktop.login1.SleepVerbNotSupported", PowerOutcome::Kind::Refused,
         "tento počítač akci neumí"},
        {Bus::Logind, "org.example.Error.Odd", PowerOutcome::Kind::Refused,
         "neočekávaná chyba systému"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the method left by the previous row. In the two rows without logind nobody
        // calls it, so their empty error name does no harm.
        mock_->AddManagerMethod(
            "PowerOff", "b", "",
            QString("raise dbus.exceptions.DBusException('Original words', name='%1')")
                .arg(c.name));
        // The last choice refers to a connection name that was never opened, which gives a
        // connection that is not connected.
        LogindPower power(c.bus == Bus::Logind          ? mock_->Connection()
                          : c.bus == Bus::WithoutLogind ? empty.Connection()
                                                        : QDBusConnection(QString("none")));
        const PowerOutcome outcome =
            Answer([&](Power::Done done) { power.Request(PowerRequest::PowerOff, false, done); });
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.reason, QString::fromUtf8(c.reason));
        // The mock's own words must come through unchanged beside the short reason. Without logind
        // the text comes from the D-Bus library, so the test just asks that there is one.
        if (c.bus == Bus::Logind) {
            EXPECT_EQ(outcome.error, "Original words");
        } else {
            EXPECT_FALSE(outcome.error.isEmpty());
        }
    }
}

}  // namespace
