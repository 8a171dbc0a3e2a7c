// The switch on the real D-Bus: logind and the desktop's notifications are python-dbusmock's,
// each on a private bus; the clock is the test's.
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "app/CommandLine.h"
#include "app/MainWindowFixture.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/Notifications.h"
#include "playlist/TForm2.h"
#include "scheduler/Switch.h"
#include "scheduler/TVarovani.h"
#include "support/DBusMock.h"
#include "support/MediaFixtures.h"
#include "support/SessionBus.h"

namespace {

using TimeValue::FromHms;

// These constants are Python that the mock runs as the body of a method, so the call is answered
// with the D-Bus error named here instead of a value.
const QString kNoSession =
    "raise dbus.exceptions.DBusException('PID 1 does not belong to any known session', "
    "name='org.freedesktop.login1.NoSessionForPID')";
// The error alone does not say who blocks. The tests that use it get a program's name in the
// report only when an inhibitor lock is also held in the mock.
const QString kBlocked =
    "raise dbus.exceptions.DBusException('Operation inhibited', "
    "name='org.freedesktop.login1.BlockedByInhibitorLock')";
// The word in the error's message is looked for later on standard error, in brackets after the
// program's own text, so the two must stay alike.
const QString kDenied =
    "raise dbus.exceptions.DBusException('Nepovoleno', "
    "name='org.freedesktop.DBus.Error.AccessDenied')";

// The fake clock gives the time as a fraction of a day: 0.5 times 86400000 is 43200000 ms, so
// "12:00:00.000". Rounding matters, since a fraction a hair too small would otherwise be cut to
// 11:59:59.999. The fixed width lets these texts be compared as strings in the order of their
// times.
QString TimeText(const FakeClock& clock) {
    return QTime::fromMSecsSinceStartOfDay(
               static_cast<int>(std::llround(clock.TimeOfDay() * 86400000.0)))
        .toString(QStringLiteral("HH:mm:ss.zzz"));
}

// Tests arm the switch with Choose or ArmCountdown and then drive it with Tick, as the fake clock
// moves only when told. A test that sets realPower or realNotifications sends that side over a
// private bus; where it leaves one alone, the fixture's recording `power` or `notifications` shows
// what was asked.
class TrustedSwitchTest : public MainWindowFixture {
  protected:
    // Both mocks are started once and shared by the whole suite, so methods and calls left by one
    // test would be seen by the next if SetUp did not put them back.
    static void SetUpTestSuite() {
        logind_ = new LogindMock;
        notifications_ = new NotificationMock(QStringLiteral("actions body"));
    }
    static void TearDownTestSuite() {
        delete logind_;
        delete notifications_;
    }
    // Restores the answers that let everything through, because tests replace single methods with
    // refusals. A failed assertion here keeps the test's body from running against a bus that is
    // not there.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(logind_->Started() && notifications_->Started())
            << "dbus-daemon or python3-dbusmock did not start";
        // For "PowerOff" this adds PowerOff, which takes a boolean and returns nothing, and
        // CanPowerOff, which takes nothing and returns the string 'yes'.
        for (const char* method : {"PowerOff", "Reboot", "Suspend", "Hibernate"}) {
            logind_->AddManagerMethod(method, "b", "", "");
            logind_->AddManagerMethod(QString("Can") + method, "", "s", "ret = 'yes'");
        }
        // Cleared last, so that a test counting calls starts from none.
        logind_->ClearCalls();
        notifications_->ClearCalls();
    }
    void TearDown() override { windows.reset(); }

    // Mode 1 is the countdown and mode 2 waits for the end of the playlist. The actions, as the
    // tests use them, are 0 power off, 1 reboot, 2 log out, 3 suspend and 4 hibernate.
    void Choose(int mode, int action) {
        Main().TheSwitch().SetMode(SwitchModeOf(mode));
        Main().TheSwitch().SetAction(PowerActionOf(action));
        Main().FormShow();
    }
    // Activates a countdown and waits for the system's answer to the check.
    void ArmCountdown(int action, int seconds) {
        Choose(1, action);
        // The seconds are split for FromHms: 120 becomes 0:02:00 and 30 becomes 0:00:30. Whole
        // hours are not split off, so the argument has to stay below 3600.
        Main().TheSwitch().SetDuration(FromHms(0, seconds / 60, seconds % 60));
        Main().SpustitClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Main().TheSwitch().IsActive(); }, 5000));
    }
    // One tick of the switch after 500 ms, and what has arrived meanwhile; `waitMs` gives the
    // buses time to answer.
    void Tick(int waitMs = 0) {
        // Two calls make one second on the clock, which is why the loops in the tests run to twice
        // the number of seconds they mean to cover.
        clock.Advance(500);
        Main().TheSwitch().Tick();
        if (waitMs > 0) {
            // qWait runs the event loop for the given time, so answers still on their way over the
            // bus are handled too; the other branch handles just what is already there.
            QTest::qWait(waitMs);
        } else {
            QCoreApplication::processEvents();
        }
    }
    // What was told of the action itself, apart from the warnings before it.
    QStringList Reports() const {
        // The reports begin with "Akci ", while the warnings begin with "Za 60 s:" or "Po této
        // skladbě:", so the anchored pattern tells them apart.
        return notifications.Bodies().filter(QRegularExpression(QStringLiteral("^Akci ")));
    }
    QString Tip() { return Main().TrayIcon->Tip(); }

    static LogindMock* logind_;
    static NotificationMock* notifications_;
};
LogindMock* TrustedSwitchTest::logind_ = nullptr;
NotificationMock* TrustedSwitchTest::notifications_ = nullptr;

// Each check is asked once; until it is answered the switch is not active and Spustit waits.
TEST_F(TrustedSwitchTest, TheSystemsAnswerArmsOrRefuses) {
    // The log-out cases count one GetSessionByPID call, so a session id from the environment the
    // tests run in must not take its place.
    qunsetenv("XDG_SESSION_ID");
    // Gives the mock the session whose object path `found` returns, so the log-out case that arms
    // points at an object that exists.
    logind_->MockCall("AddSession", {QString("s42"), QString("seat0"), 1000u, QString("u"), true});
    const QString found = "ret = dbus.ObjectPath('/org/freedesktop/login1/session/s42')";
    // An empty message means that no message box is expected. `armed` and `message` are
    // independent: a 'challenge' arms the switch and still tells the user about the password.
    struct Case {
        int action;
        const char* method;
        QString code;
        bool armed;
        const char* message;
    };
    // An answer the program does not know, as 'something new', arms without a word; 'no' and 'na'
    // refuse with different texts, and a missing session is told like 'na'.
    const Case cases[] = {
        {0, "CanPowerOff", "ret = 'yes'", true, ""},
        {1, "CanReboot", "ret = 'challenge'", true,
         "Systém bude pro akci „restartovat“ chtít heslo. Pokud u počítače nikdo nebude, akce se "
         "neprovede."},
        {3, "CanSuspend", "ret = 'no'", false, "Akci „úsporný režim“ systém nepovoluje."},
        {4, "CanHibernate", "ret = 'na'", false,
         "Tento počítač akci „režim spánku“ neumí provést."},
        {0, "CanPowerOff", "ret = 'something new'", true, ""},
        {2, "GetSessionByPID", kNoSession, false,
         "Tento počítač akci „odhlásit uživatele“ neumí provést."},
        {2, "GetSessionByPID", found, true, ""},
    };
    LogindPower logindPower(logind_->Connection());
    realPower = &logindPower;
    for (const Case& c : cases) {
        // GetSessionByPID takes a process number and returns an object path; the Can methods take
        // nothing and return a string. Adding a method again replaces its earlier body.
        logind_->AddManagerMethod(c.method, c.action == 2 ? "u" : "", c.action == 2 ? "o" : "s",
                                  c.code);
        logind_->ClearCalls();
        dialogs.messages.clear();
        Choose(1, c.action);
        // Capturing starts before the press, since the refusal is written whenever the answer
        // comes.
        testing::internal::CaptureStderr();
        Main().SpustitClick();
        Main().SpustitClick();  // a second press while the system is asked
        EXPECT_FALSE(Main().TheSwitch().IsActive()) << c.method;
        EXPECT_FALSE(Main().Spustit->isEnabled()) << c.method;
        // Either outcome ends the wait: a refusal enables the button again, an acceptance makes
        // the switch active.
        const bool answered = QTest::qWaitFor(
            [&] { return Main().Spustit->isEnabled() || Main().TheSwitch().IsActive(); }, 5000);
        // Fetched before the assertion below, which may leave the test: GoogleTest allows one
        // capture of standard error at a time, and an open one would break the next.
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(answered);
        EXPECT_EQ(Main().TheSwitch().IsActive(), c.armed) << c.method;
        const QStringList expected =
            *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(dialogs.messages, expected) << c.method;
        // A refusal is also left where a start nobody watches can be looked into.
        if (!c.armed) {
            EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        }
        // One call although the button was pressed twice: the second press must not ask again.
        EXPECT_EQ(logind_->Calls().filter(c.method).size(), 1) << c.method;
        // Settings are written only when the switch was armed; the file is removed at the end of
        // each round so that the next case starts without one.
        EXPECT_EQ(QFile::exists(SettingsPath()), c.armed) << c.method;
        if (Main().TheSwitch().IsActive()) {
            Main().ZastavitClick();
        }
        QFile::remove(SettingsPath());
    }
}

// Without logind nothing could be done when the time comes, so the switch is not armed, from the
// window or from a command line, and the user is told which service is missing.
TEST_F(TrustedSwitchTest, WithoutLogindArmingIsRefused) {
    SessionBus empty;
    ASSERT_TRUE(empty.Started());
    // Two ways of having no logind: a connection that never came about, and a working bus on which
    // nobody offers the service. Both must lead to the same message.
    const QDBusConnection buses[] = {
        QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), QString("no-bus")),
        empty.Connection()};
    const QString text = "Akci „restartovat“ nelze provést: služba systemd-logind není dostupná.";
    for (const QDBusConnection& bus : buses) {
        for (const bool fromCommandLine : {false, true}) {
            SCOPED_TRACE(testing::Message() << bus.name().toStdString() << fromCommandLine);
            windows.reset();
            dialogs.messages.clear();
            LogindPower logindPower(bus);
            realPower = &logindPower;
            testing::internal::CaptureStderr();
            if (fromCommandLine) {
                // The same order as in the other branch, a reboot in five seconds, but given from
                // outside the window, so both ways can be held to one text.
                Outside().CarryOut(ParseCommandLine({"--in", "5s", "--action", "reboot"}, "/"));
            } else {
                Choose(1, 1);
                Main().TheSwitch().SetDuration(FromHms(0, 0, 5));
                Main().SpustitClick();
            }
            const bool answered =
                QTest::qWaitFor([&] { return !dialogs.messages.isEmpty(); }, 5000);
            const std::string errors = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(answered);
            EXPECT_EQ(dialogs.messages, QStringList{text});
            EXPECT_NE(errors.find(text.toStdString()), std::string::npos) << errors;
            EXPECT_FALSE(Main().TheSwitch().IsActive());
            EXPECT_TRUE(Main().Spustit->isEnabled());
            EXPECT_FALSE(QFile::exists(SettingsPath()));
            // `logindPower` lives for this round only, so the pointer to it is dropped and the
            // windows are closed before it goes.
            realPower = nullptr;
            windows.reset();
        }
    }
}

// The warning's answer decides whether and when the action comes: nothing or another
// notification's answer leaves it at its time, "zrusit" stops the switch, "odlozit" moves it ten
// minutes on.
TEST_F(TrustedSwitchTest, WarningAnswersDecideTheAction) {
    // With `own` false the answer is sent for a different notification's id. `times` holds when
    // the action is expected; empty means never.
    struct Case {
        const char* answer;
        bool own;
        QStringList times;
    };
    const Case cases[] = {
        {"", true, {"12:02:00.000"}},
        {"zrusit", true, {}},
        {"odlozit", true, {"12:12:00.000"}},
        {"zrusit", false, {"12:02:00.000"}},
    };
    DBusNotifications desktop(notifications_->Connection());
    realNotifications = &desktop;
    for (const Case& c : cases) {
        const std::string label = std::string(c.answer) + (c.own ? "" : " of another");
        clock.Set(12, 0, 0);
        power.calls.clear();
        power.times.clear();
        notifications_->ClearCalls();
        ArmCountdown(0, 120);
        // 12:20 lies beyond the latest expected action, 12:12, and ends the case in which the
        // switch is stopped and no action ever comes.
        while (power.calls.isEmpty() && TimeText(clock) < "12:20") {
            // Real waiting is kept to the last 61 seconds, one more than the warning's lead, so
            // the long stretch after a postponement passes quickly.
            const bool warning = Main().TheSwitch().IsActive() &&
                                 Main().SRClock3->Value() <= TimeValue::FromHms(0, 1, 1);
            Tick(warning ? 10 : 0);
            // Half-second steps from 12:00 meet this time exactly, 30 seconds into the warning. By
            // then the notification has been updated, so the id it replaces is the id of the one
            // on show.
            if (TimeText(clock) == "12:01:30.000" && *c.answer) {
                const uint id = notifications_->Notified().last().replaces;
                ASSERT_NE(id, 0u);
                notifications_->Invoke(c.own ? id : id + 100, QString::fromLatin1(c.answer));
                QTest::qWait(100);
            }
        }
        EXPECT_EQ(power.times, c.times) << label;
        const QList<NotificationMock::Notification> shown = notifications_->Notified();
        ASSERT_FALSE(shown.isEmpty()) << label;
        EXPECT_EQ(shown[0].replaces, 0u);
        EXPECT_EQ(shown[0].summary, "Somnivo");
        EXPECT_EQ(shown[0].icon, "somnivo");
        EXPECT_EQ(shown[0].body, "Za 60 s: vypnout počítač.");
        EXPECT_EQ(shown[0].urgency, 2);
        EXPECT_EQ(shown[0].actions,
                  (QStringList{"zrusit", "Zrušit", "odlozit", "Odložit o 10 min"}));
        ASSERT_GE(shown.size(), 3) << label;
        EXPECT_NE(shown[1].replaces, 0u) << label;
        EXPECT_EQ(shown[2].replaces, shown[1].replaces) << label;
        // One a second at most, over one minute or two.
        EXPECT_LE(shown.size(), QString(c.answer) == "odlozit" ? 122 : 61) << label;
        EXPECT_FALSE(Main().TheSwitch().IsActive()) << label;
        EXPECT_FALSE(notifications_->Calls().filter("CloseNotification").isEmpty()) << label;
    }
}

TEST_F(TrustedSwitchTest, ABlockedActionIsReportedAndTriedEveryMinute) {
    // An inhibitor lock lasts as long as its descriptor is open, so this variable has to live
    // until the end of the test. The refusal itself comes from the method body set below; the lock
    // supplies the name and the reason for the report.
    const QDBusUnixFileDescriptor backup =
        logind_->Inhibit("shutdown", "Zálohování", "Probíhá záloha", "block");
    logind_->AddManagerMethod("PowerOff", "b", "", kBlocked);
    LogindPower logindPower(logind_->Connection());
    realPower = &logindPower;
    ArmCountdown(0, 10);
    QStringList times;
    // Goes through the given seconds in half-second ticks and notes the clock's time whenever a
    // further action call has reached the mock.
    auto tickFor = [&](int seconds) {
        for (int i = 0; i < seconds * 2; ++i) {
            Tick();
            const QStringList calls = logind_->ActionCalls();
            if (calls.size() > times.size()) {
                times << TimeText(clock);
                // Blocked again, the switch is set again; done, it stays stopped.
                (void)QTest::qWaitFor([&] { return Main().Zastavit->isEnabled(); }, 1000);
            }
        }
    };
    tickFor(10);
    EXPECT_EQ(times, QStringList{"12:00:10.000"});
    EXPECT_EQ(Reports(), QStringList{"Akci blokuje Zálohování: Probíhá záloha"});
    EXPECT_TRUE(Main().TheSwitch().IsActive());
    EXPECT_EQ(Main().Spustit->text(), "Aktivováno");
    // The backup's lock and the program's own idle lock, which is held again because the switch
    // was set again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logind_->Inhibitors().size() == 2; }, 5000));
    Tick();
    EXPECT_EQ(Tip(), "Čeká se na: Zálohování");

    // From 12:00:10.5 to 12:01:10.5, which takes in the second attempt at 12:01:10.
    tickFor(60);
    EXPECT_TRUE(Main().TheSwitch().IsActive());
    logind_->AddManagerMethod("PowerOff", "b", "", "");  // the backup is over
    // The third attempt at 12:02:10 succeeds; the minute after it shows that no fourth follows at
    // 12:03:10.
    tickFor(120);
    EXPECT_EQ(times, (QStringList{"12:00:10.000", "12:01:10.000", "12:02:10.000"}));
    EXPECT_EQ(Reports().size(), 1);  // the same blocker is told once
    EXPECT_FALSE(Main().TheSwitch().IsActive());
    EXPECT_EQ(Tip(), "Zastaveno");
}

// No lock is held in the mock here, so the report has to speak of an unknown program.
TEST_F(TrustedSwitchTest, StoppingTheSwitchEndsTheWaitForABlocker) {
    logind_->AddManagerMethod("Reboot", "b", "", kBlocked);
    LogindPower logindPower(logind_->Connection());
    realPower = &logindPower;
    ArmCountdown(1, 1);
    // Two ticks bring a one-second countdown to its end; the limit of four keeps a missing call
    // from looping for ever.
    for (int i = 0; i < 4 && logind_->ActionCalls().isEmpty(); ++i) {
        Tick();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().TheSwitch().IsActive(); }, 5000));
    EXPECT_EQ(Reports(), QStringList{"Akci blokuje neznámý program: drží zámek proti této akci"});
    Main().Zastavit->click();
    // 150 seconds, enough for two further attempts at one a minute if the wait were still going.
    for (int i = 0; i < 300; ++i) {
        Tick();
    }
    EXPECT_EQ(logind_->ActionCalls(), QStringList{"Reboot(false)"});
    EXPECT_FALSE(Main().TheSwitch().IsActive());
}

// A refusal is told in a notification, or where there is none in a message box, and on standard
// error; the switch stays stopped.
TEST_F(TrustedSwitchTest, ARefusedActionIsReportedAndTheSwitchStaysStopped) {
    logind_->AddManagerMethod("Suspend", "b", "", kDenied);
    LogindPower logindPower(logind_->Connection());
    realPower = &logindPower;
    const QString text = "Akci „úsporný režim“ systém odmítl: chybí oprávnění";
    // With `server` false the fake still records what it was asked to show, but the text must then
    // also appear in a message box.
    for (bool server : {true, false}) {
        notifications.server = server;
        notifications.sent.clear();
        dialogs.messages.clear();
        logind_->ClearCalls();
        ArmCountdown(3, 1);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 4 && logind_->ActionCalls().isEmpty(); ++i) {
            Tick();
        }
        // The mock records the call before its refusal has come back, so time is given for the
        // answer before standard error is read.
        QTest::qWait(300);
        const std::string errors = testing::internal::GetCapturedStderr();
        // The system's own words go to standard error only.
        EXPECT_NE(errors.find(text.toStdString() + " (Nepovoleno)"), std::string::npos) << errors;
        EXPECT_EQ(Reports(), QStringList{text});  // tried in a notification first
        EXPECT_EQ(dialogs.messages, server ? QStringList{} : QStringList{text});
        EXPECT_FALSE(Main().TheSwitch().IsActive());
        EXPECT_EQ(logind_->ActionCalls(), QStringList{"Suspend(false)"});
    }
}

// Without a notification server, or with one that shows no actions, the program's own window
// warns, at once when less time is left than the warning's lead, and never takes the keyboard.
TEST_F(TrustedSwitchTest, WithoutNotificationsTheOwnWindowWarns) {
    // A server that runs but lists no capabilities, so the warning's two buttons could not be
    // offered there.
    NotificationMock plain({});
    ASSERT_TRUE(plain.Started());
    DBusNotifications withoutActions(plain.Connection());
    DBusNotifications withoutServer(
        QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), QString("no-bus")));
    for (DBusNotifications* desktop : {&withoutActions, &withoutServer}) {
        windows.reset();
        realNotifications = desktop;
        Main().show();
        clock.Set(12, 0, 0);
        // 30 seconds is less than the 60 of the lead, so the warning is due as soon as the switch
        // is armed.
        ArmCountdown(0, 30);
        TVarovani& varovani = Warning();
        ASSERT_TRUE(QTest::qWaitFor([&] { return varovani.isVisible(); }, 5000));
        EXPECT_EQ(varovani.Label1->text(), "Za 30 s: vypnout počítač.");
        EXPECT_EQ(varovani.Odlozit->text(), "Odložit o 10 min");
        // Whether it takes the keyboard shows only with a window manager; here, that it asks
        // for none.
        EXPECT_TRUE(varovani.testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(varovani.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_EQ(varovani.Zrusit->focusPolicy(), Qt::NoFocus);
        for (int i = 0; i < 4; ++i) {
            Tick();
        }
        EXPECT_EQ(varovani.Label1->text(), "Za 28 s: vypnout počítač.");

        // Two seconds have gone, so it is 12:00:02. Ten minutes are added to the time of the
        // action, 12:00:30, not to the present: 12:10:30, with 10:28 left.
        QTest::mouseClick(varovani.Odlozit, Qt::LeftButton);
        EXPECT_FALSE(varovani.isVisible());
        EXPECT_EQ(Main().SRClock2->Text(), "12:10:30");
        EXPECT_EQ(Main().SRClock3->Text(), "00:10:28");
        EXPECT_TRUE(Tip().endsWith("0:10:28")) << Tip().toStdString();
        // The jump leaves about 50 seconds, inside the lead, so the warning has to show itself
        // again after being postponed.
        clock.Set(12, 9, 40);
        Tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return varovani.isVisible(); }, 5000));
        QTest::mouseClick(varovani.Zrusit, Qt::LeftButton);
        EXPECT_FALSE(varovani.isVisible());
        EXPECT_FALSE(Main().TheSwitch().IsActive());
        EXPECT_EQ(Tip(), "Zastaveno");

        // Nobody answers: the action comes at its time, and the window goes with the switch.
        ArmCountdown(0, 3);
        for (int i = 0; i < 8 && power.calls.isEmpty(); ++i) {
            Tick();
        }
        EXPECT_EQ(power.calls, QStringList{"PowerOff"});
        EXPECT_FALSE(varovani.isVisible());
        power.calls.clear();
    }
}

// The notification server dies during the countdown: the warning carries on in the own window at
// once, counting on with the same buttons, and goes back to a notification when a server comes
// again, whose actions count.
TEST_F(TrustedSwitchTest, TheWarningOutlivesTheNotificationServer) {
    // This test stops its server, so it has one of its own rather than the one the suite shares.
    NotificationMock server(QStringLiteral("actions body"));
    ASSERT_TRUE(server.Started());
    DBusNotifications desktop(server.Connection());
    realNotifications = &desktop;
    TVarovani& varovani = Warning();
    ArmCountdown(0, 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Notified().isEmpty(); }, 5000));
    Tick(100);
    Tick(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Notified().size() == 2; }, 5000));

    server.StopServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return varovani.isVisible(); }, 5000));
    EXPECT_EQ(varovani.Label1->text(), "Za 29 s: vypnout počítač.");
    Tick();
    Tick();
    EXPECT_EQ(varovani.Label1->text(), "Za 28 s: vypnout počítač.");
    EXPECT_EQ(varovani.Odlozit->text(), "Odložit o 10 min");

    // The restarted server's list begins anew, which is why its first entry below is the first
    // notification after the return.
    ASSERT_TRUE(server.StartServer());
    for (int i = 0; i < 10 && varovani.isVisible(); ++i) {
        Tick(200);
    }
    EXPECT_FALSE(varovani.isVisible());
    // The text the window showed last; the first notification must carry the same count, so that
    // no second is skipped or told twice in the handover.
    const QString count = varovani.Label1->text();
    Tick(100);
    Tick(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Notified().size() == 2; }, 5000));
    const QList<NotificationMock::Notification> back = server.Notified();
    // The new server knows none of the old ids, so the warning has to begin as a new notification
    // and replace only that one afterwards.
    EXPECT_EQ(back[0].replaces, 0u);
    EXPECT_EQ(back[0].body, count);
    EXPECT_NE(back[1].body, count);
    ASSERT_NE(back[1].replaces, 0u);
    server.Invoke(back[1].replaces, QStringLiteral("zrusit"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Main().TheSwitch().IsActive(); }, 5000));
    EXPECT_FALSE(varovani.isVisible());
    EXPECT_TRUE(power.calls.isEmpty());
}

TEST_F(TrustedSwitchTest, IdleLocksFollowTheSwitch) {
    LogindPower logindPower(logind_->Connection());
    realPower = &logindPower;
    // The parts are what is locked, who locks it, why, and the mode, joined by slashes.
    const QString armed = "idle/Somnivo/Je nastaven vypínač/block";
    // Locks are taken and let go over the bus, so the list is waited for rather than read once.
    auto heldAre = [&](const QStringList& expected) {
        return QTest::qWaitFor([&] { return logind_->Inhibitors() == expected; }, 5000);
    };
    ArmCountdown(0, 5);
    EXPECT_TRUE(heldAre({armed}));
    Main().Zastavit->click();
    EXPECT_TRUE(heldAre({}));
    // This time the countdown runs out by itself: the lock must also go when the action has been
    // asked for, not just when the user stops the switch.
    ArmCountdown(0, 2);
    for (int i = 0; i < 6 && logind_->ActionCalls().isEmpty(); ++i) {
        Tick();
    }
    EXPECT_EQ(logind_->ActionCalls(), QStringList{"PowerOff(false)"});
    EXPECT_TRUE(heldAre({}));
}

// Playing music keeps the machine awake too, and the last track warns that the action comes
// after it; postponed, the switch counts down from then.
TEST_F(TrustedSwitchTest, TheMusicKeepsTheMachineAwakeAndTheLastTrackWarns) {
    QString error;
    const QString fixtures = MediaFixtureDir(&error);
    ASSERT_FALSE(fixtures.isEmpty()) << error.toStdString();
    LogindPower logindPower(logind_->Connection());
    realPower = &logindPower;
    // Called for its effect: the windows have to exist before the playlist is reached through
    // `windows`.
    Main();
    TrackList& tracks = windows->playlist->Tracks();
    tracks.ClearTracks();
    for (const char* name : {"tone.wav", "tune.mid"}) {
        tracks.AppendTrack(QFile::encodeName(QDir(fixtures).filePath(name)));
    }
    tracks.RenumberList();
    tracks.SetCurrentIndex(0);
    const QString playing = "idle/Somnivo/Přehrává se hudba/block";
    const QString armed = "idle/Somnivo/Je nastaven vypínač/block";
    // Comparing the lists counts their order too, so the expected ones name the switch's lock
    // before the music's.
    auto heldAre = [&](const QStringList& expected) {
        return QTest::qWaitFor([&] { return logind_->Inhibitors() == expected; }, 5000);
    };
    Main().PlayClick();
    Settle();
    Choose(2, 4);
    Main().SpustitClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().TheSwitch().IsActive(); }, 5000));
    EXPECT_TRUE(notifications.sent.isEmpty());  // the first of two tracks plays
    EXPECT_TRUE(heldAre({armed, playing}));
    // The second of two tracks is the last, and the tick lets the switch notice it and warn.
    Panel().NextClick();
    Settle();
    Tick();
    EXPECT_EQ(notifications.Bodies(), QStringList{"Po této skladbě: režim spánku."});

    // Postponing changes the mode from the end of the playlist to a countdown of ten minutes and
    // closes the warning.
    notifications.Invoke(notifications.sent.last().id, QStringLiteral("odlozit"));
    EXPECT_EQ(Main().RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(Main().SRClock3->Text(), "00:10:00");
    EXPECT_EQ(notifications.closed, QList<uint>{notifications.sent.last().id});
    Main().TheSwitch().NotePlayListFinished();  // the list ends: the countdown counts now
    Tick();
    EXPECT_TRUE(Main().TheSwitch().IsActive());
    EXPECT_TRUE(logind_->ActionCalls().isEmpty());

    // Pausing lets go of the music's lock alone, and the same call resumes playing and takes it
    // again. The two locks are independent, as stopping the switch while the music plays shows
    // next.
    Panel().PauseClick();
    Tick();
    EXPECT_TRUE(heldAre({armed}));
    Panel().PauseClick();
    Tick();
    EXPECT_TRUE(heldAre({armed, playing}));
    Main().Zastavit->click();
    EXPECT_TRUE(heldAre({playing}));
    Panel().StopClick();
    Tick();
    EXPECT_TRUE(heldAre({}));
}

}  // namespace
