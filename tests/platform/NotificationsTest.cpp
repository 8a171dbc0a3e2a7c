/*
 * Sends one notice for each pairing of quiet and critical through DBusNotifications to a mock
 * server, then reads back the hints and urgency that arrived. One server and one sender serve all
 * the cases, so each case judges only the newest notification.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/Notifications.h"
#include "support/DBusMock.h"

namespace {

// A quiet notice asks the server for no sound; any other leaves the sound to the server.
TEST(NotificationsTest, AQuietNoticeAsksForNoSound) {
    struct Case {
        bool quiet;
        bool critical;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    NotificationMock server(QStringLiteral("actions body"));
    ASSERT_TRUE(server.Started());
    DBusNotifications notifications(server.Connection());
    for (const Case& c : cases) {
        const QString label = QStringLiteral("quiet %1, critical %2").arg(c.quiet).arg(c.critical);
        // Notices of earlier cases stay in the server's list, so each case counts from here: the
        // third starts at 2 and must end at 3.
        const int before = static_cast<int>(server.Notified().size());
        uint shownId = 0;
        notifications.Notify(
            0, Notice{QStringLiteral("Za 60 s: restartovat."), c.critical, {}, c.quiet},
            [&shownId](uint id) { shownId = id; });
        // The id comes back through the callback while events are processed; 0 stands for no
        // answer yet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownId != 0; }, 5000)) << label.toStdString();
        const QList<NotificationMock::Notification> sent = server.Notified();
        ASSERT_EQ(sent.size(), before + 1) << label.toStdString();
        const QVariantMap& hints = sent.last().hints;
        // For a notice that is not quiet the hint must be absent, not merely false.
        EXPECT_EQ(hints.contains(QStringLiteral("suppress-sound")), c.quiet) << label.toStdString();
        if (c.quiet) {
            EXPECT_TRUE(hints.value(QStringLiteral("suppress-sound")).toBool())
                << label.toStdString();
        }
        EXPECT_EQ(sent.last().urgency, c.critical ? 2 : 1) << label.toStdString();
    }
}

}  // namespace
