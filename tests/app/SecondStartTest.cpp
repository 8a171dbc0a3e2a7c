#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
        EXPECT_TRUE(later.waitForFinished(15000)) << arguments.join(' ').toStdString();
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
    first_.setProcessEnvironment(environment_);
    first_.start(Program(), {QStringLiteral("--hidden")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Owned(QStringLiteral("org.mpris.MediaPlayer2.somnivo")); }, 20000));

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
