/*
 * Checks that LogindSleepWatch turns logind's PrepareForSleep signal into GoingToSleep and
 * WokenUp. A mock logind sends the signals over its own bus connection, the watch listens on that
 * connection, and the fixture notes what it hears in order. Delivery needs a running event loop,
 * so the tests wait with QTest's functions.
 */
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QTest>

#include "platform/SleepWatch.h"
#include "support/DBusMock.h"

namespace {

class SleepWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(logind_.Started());
        QObject::connect(&watch_, &SleepWatch::GoingToSleep, [this] { heard_ << "spí"; });
        QObject::connect(&watch_, &SleepWatch::WokenUp, [this] { heard_ << "vzbudil se"; });
    }

    LogindMock logind_;
    // Must stand after logind_, whose connection it is built with; it is also destroyed before it.
    LogindSleepWatch watch_{logind_.Connection()};
    QStringList heard_;
};

TEST_F(SleepWatchTest, LogindsPrepareForSleepIsToldAsSleepAndWaking) {
    struct Case {
        QList<bool> sent;
        QStringList heard;
    };
    const Case cases[] = {
        {{true}, {"spí"}},
        {{false}, {"vzbudil se"}},
        {{true, false}, {"spí", "vzbudil se"}},
        {{true, false, true, false}, {"spí", "vzbudil se", "spí", "vzbudil se"}},
    };
    for (const Case& c : cases) {
        heard_.clear();
        for (const bool sleeping : c.sent) {
            logind_.EmitManagerSignal(QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                                      {sleeping});
        }
        // Waits only until enough has been heard; the comparison after it then checks the order
        // and the words.
        EXPECT_TRUE(QTest::qWaitFor([&] { return heard_.size() >= c.heard.size(); }, 5000));
        EXPECT_EQ(heard_, c.heard);
    }
}

// Anyone on the bus may send a signal of that name; the computer sleeps only when logind says so.
TEST_F(SleepWatchTest, AnotherProgramsPrepareForSleepCountsForNothing) {
    // Path, interface and member are the same as in logind's signal, so only the sender can tell
    // them apart.
    QDBusMessage forged = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    forged << true;
    ASSERT_TRUE(logind_.Connection().send(forged));
    // logind's own signal, sent after the forged one, comes after it too.
    logind_.EmitManagerSignal(QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard_.isEmpty(); }, 5000));
    // Leaves time for a late "spí" from the forged signal, which would make the comparison fail.
    QTest::qWait(100);
    EXPECT_EQ(heard_, QStringList{"vzbudil se"});
}

}  // namespace
