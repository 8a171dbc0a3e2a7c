#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/Power.h"
#include "scheduler/PowerActions.h"
#include "support/LogindMock.h"

namespace {

class PowerActionsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { mock_ = new LogindMock; }
    static void TearDownTestSuite() {
        delete mock_;
        mock_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(mock_->Started()) << "dbus-daemon or python3-dbusmock did not start";
        mock_->ClearCalls();
    }

    static LogindMock* mock_;
};
LogindMock* PowerActionsTest::mock_ = nullptr;

TEST_F(PowerActionsTest, EachActionReachesLogindWithItsArgument) {
    qputenv("XDG_SESSION_ID", "c7");
    struct Case {
        int action;
        const char* call;
    };
    const Case cases[] = {
        {0, "PowerOff(false)"}, {1, "Reboot(false)"},    {2, "TerminateSession(c7)"},
        {3, "Suspend(false)"},  {4, "Hibernate(false)"},
    };
    LogindPower power(mock_->Connection());
    for (const Case& c : cases) {
        mock_->ClearCalls();
        PerformPowerAction(power, PowerActionOf(c.action));
        EXPECT_EQ(mock_->Calls(), QStringList{QString::fromLatin1(c.call)}) << c.action;
    }
    qunsetenv("XDG_SESSION_ID");
}

TEST_F(PowerActionsTest, EntryPointsMapTheProgramsFlags) {
    LogindPower power(mock_->Connection());
    EXPECT_TRUE(ExitWindowsPrivileged(power, 13));
    EXPECT_TRUE(ExitWindowsPrivileged(power, 6));
    EXPECT_TRUE(SuspendSystem(power, true, false, false));
    EXPECT_EQ(mock_->Calls(),
              (QStringList{"PowerOff(false)", "Reboot(false)", "Hibernate(false)"}));
}

TEST_F(PowerActionsTest, LogOffFindsTheOwnSessionByPidWhenTheEnvironmentHasNone) {
    qunsetenv("XDG_SESSION_ID");
    QDBusMessage add =
        QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.DBus.Mock", "AddSession");
    add << QString("s42") << QString("seat0") << 1000u << QString("user") << true;
    mock_->Connection().call(add);
    mock_->AddManagerMethod("GetSessionByPID", "u", "o",
                            "ret = dbus.ObjectPath('/org/freedesktop/login1/session/s42')");
    mock_->ClearCalls();

    LogindPower power(mock_->Connection());
    EXPECT_TRUE(ExitWindowsPrivileged(power, 4));
    const QStringList calls = mock_->Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].startsWith("GetSessionByPID("));
    EXPECT_EQ(calls[1], "TerminateSession(s42)");
}

TEST_F(PowerActionsTest, ActionIndexOutsideTheTableDoesNothing) {
    LogindPower power(mock_->Connection());
    PerformPowerAction(power, PowerActionOf(-1));
    PerformPowerAction(power, PowerActionOf(5));
    EXPECT_TRUE(mock_->Calls().isEmpty());
}

TEST(PowerWithoutBus, EveryActionReturnsFalseSilently) {
    LogindPower power(
        QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), QString("no-bus")));
    EXPECT_FALSE(ExitWindowsPrivileged(power, 13));
    EXPECT_FALSE(ExitWindowsPrivileged(power, 6));
    EXPECT_FALSE(ExitWindowsPrivileged(power, 4));
    EXPECT_FALSE(SuspendSystem(power, false, false, false));
    EXPECT_FALSE(SuspendSystem(power, true, false, false));
}

}  // namespace
