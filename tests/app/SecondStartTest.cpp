#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "support/DBusMock.h"
#include "support/SessionBus.h"

namespace {

// Two starts of the real program on a private session bus, with the mock logind on the system's
// bus so that the switch can be armed. The program runs from a folder of the test, so its
// settings file is written there.
class SecondStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.Started());
        ASSERT_TRUE(logind_.Started());
        ASSERT_TRUE(QFile::copy(QStringLiteral(SOMNIVO_PROGRAM), Program()));
        environment_ = bus_.Environment();
        environment_.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), logind_.Address());
        environment_.insert(QStringLiteral("HOME"), folder_.path());
        environment_.insert(QStringLiteral("XDG_STATE_HOME"), folder_.filePath("state"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath("config"));
    }
    void TearDown() override {
        if (first_.state() != QProcess::NotRunning) {
            first_.kill();
            first_.waitForFinished(5000);
        }
    }

    QString Program() const { return folder_.filePath(QStringLiteral("somnivo")); }
    // Starts the first Somnivo hidden, and waits until it is on the bus.
    void StartFirst() {
        first_.setProcessEnvironment(environment_);
        first_.start(Program(), {QStringLiteral("--hidden")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Owned(QStringLiteral("org.mpris.MediaPlayer2.somnivo")); }, 20000));
    }
    bool Owned(const QString& name) {
        return bus_.Connection().interface()->isServiceRegistered(name);
    }
    QByteArray Settings() const {
        QFile file(folder_.filePath(QStringLiteral("somnivo.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    struct Ended {
        int exitCode;
        QString out;
        QString err;
    };
    Ended Run(const QStringList& arguments) {
        QProcess later;
        later.setProcessEnvironment(environment_);
        later.start(Program(), arguments);
        EXPECT_TRUE(later.waitForFinished(25000)) << arguments.join(' ').toStdString();
        return {later.exitCode(), QString::fromUtf8(later.readAllStandardOutput()),
                QString::fromUtf8(later.readAllStandardError())};
    }

    SessionBus bus_;
    LogindMock logind_;
    QTemporaryDir folder_;
    QProcessEnvironment environment_;
    QProcess first_;
};

TEST_F(SecondStartTest, ALaterStartHandsItsArgumentsOverAndEnds) {
    ASSERT_NO_FATAL_FAILURE(StartFirst());

    struct Case {
        QStringList arguments;
        int exitCode;
        const char* printed;  // on standard output, or standard error with exit code 2
    };
    const Case cases[] = {
        {{"--in", "45m", "--action", "reboot"}, 0, ""},
        {{}, 0, ""},
        {{"--at", "7:00", "--bogus"}, 2, "somnivo: neznámá volba „--bogus“\n"},
        {{"--version"}, 0, "Somnivo "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Ended ended = Run(c.arguments);
        EXPECT_EQ(ended.exitCode, c.exitCode);
        const QString printed = c.exitCode == 2 ? ended.err : ended.out;
        EXPECT_EQ(printed.left(QString::fromUtf8(c.printed).size()), QString::fromUtf8(c.printed))
            << ended.out.toStdString() << ended.err.toStdString();
    }
    // The running one armed the switch as from its window, and saved the choice.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Settings().contains("Kdy=1") && Settings().contains("Akce=1"); }, 10000))
        << Settings().toStdString();
    EXPECT_EQ(first_.state(), QProcess::Running);

    // Quit, as the desktop's media applet asks it, closes it the normal way.
    bus_.Connection().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.mpris.MediaPlayer2.somnivo"), QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Quit")));
    ASSERT_TRUE(first_.waitForFinished(15000));
    EXPECT_EQ(first_.exitCode(), 0);
    EXPECT_FALSE(Owned(QStringLiteral("example.somnivo.Somnivo")));
}

// The later start ends as the running one answered: what was carried out, what was refused and
// why, and what it never heard about, which then stays undone.
TEST_F(SecondStartTest, ALaterStartEndsWithTheRunningOnesAnswer) {
    ASSERT_NO_FATAL_FAILURE(StartFirst());

    struct Case {
        QStringList arguments;
        bool stopped;  // the running one is stopped (SIGSTOP) until the later start has ended
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        {{"--in", "45m", "--action", "reboot"}, false, 0, ""},
        {{"--after-playlist"},
         false,
         1,
         "somnivo: Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla\n"},
        {{"--in", "0s"}, false, 2, "somnivo: "},
        {{"--in", "20m", "--action", "hibernate"},
         true,
         1,
         "somnivo: spuštěné Somnivo neodpovídá\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        if (c.stopped) {
            ::kill(static_cast<pid_t>(first_.processId()), SIGSTOP);
        }
        const Ended ended = Run(c.arguments);
        if (c.stopped) {
            ::kill(static_cast<pid_t>(first_.processId()), SIGCONT);
        }
        EXPECT_EQ(ended.exitCode, c.exitCode) << ended.err.toStdString();
        const QString err = QString::fromUtf8(c.err);
        EXPECT_EQ(ended.err.left(err.size()), err);
        EXPECT_TRUE(ended.out.isEmpty()) << ended.out.toStdString();
    }
    // The request nobody waits for any more is dropped when the running one wakes up.
    QByteArray told;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            told += first_.readAllStandardError();
            return told.contains("nečekalo");
        },
        10000))
        << told.toStdString();
    EXPECT_TRUE(Settings().contains("Akce=1")) << Settings().toStdString();
    EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(SecondStartTest, WithNoneRunningAStartRunsItself) {
    first_.setProcessEnvironment(environment_);
    first_.start(Program(), {QStringLiteral("--in"), QStringLiteral("10m")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Settings().contains("Kdy=1"); }, 20000));
    EXPECT_TRUE(Owned(QStringLiteral("example.somnivo.Somnivo")));
    first_.terminate();  // the session's end: closed the normal way
    ASSERT_TRUE(first_.waitForFinished(15000));
    EXPECT_EQ(first_.exitCode(), 0);
}

}  // namespace
