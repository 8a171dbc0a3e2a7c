#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/Clock.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"

namespace {

// Seconds between the clock's reading and the local time in `zone` now.
double SecondsFromZone(const Clock& clock, const char* zone) {
    const QDateTime there = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zone));
    const double expected =
        QDate(1899, 12, 30).daysTo(there.date()) + there.time().msecsSinceStartOfDay() / 86400000.0;
    return std::abs(clock.Now() - expected) * 86400;
}

bool ShowsZone(const Clock& clock, const char* zone) {
    return SecondsFromZone(clock, zone) < 2;
}

// Whether the clock comes to show `zone` while its watch is heard, within a few seconds.
bool ComesToShow(const Clock& clock, const char* zone) {
    const QDeadlineTimer deadline(5000);
    while (!ShowsZone(clock, zone) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return ShowsZone(clock, zone);
}

// The zones lie more than a day apart, so that the date differs as well as the time.
TEST(SystemClock, KeepsTheZoneItReadUntilAZoneFileChanges) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("localtime"));
    const QString folder = dir.filePath(QStringLiteral("etc"));
    ASSERT_TRUE(WriteAll(file, "1") && QDir().mkpath(folder));
    struct Change {
        const char* how;
        std::function<bool()> make;
        const char* zone;
    };
    const Change changes[] = {
        {"written in place", [&] { return WriteAll(file, "2"); }, "Pacific/Pago_Pago"},
        {"replaced by another file",
         [&] {
             const QString next = dir.filePath(QStringLiteral("next"));
             return WriteAll(next, "3") && std::rename(qPrintable(next), qPrintable(file)) == 0;
         },
         "Asia/Kathmandu"},
        {"the replacement written", [&] { return WriteAll(file, "4"); }, "Pacific/Kiritimati"},
        {"a new entry in a watched folder",
         [&] { return WriteAll(folder + QStringLiteral("/localtime"), "5"); }, "America/St_Johns"},
    };
    const char* shown = "Pacific/Kiritimati";
    const ScopedEnv zone("TZ", shown);
    const SystemClock clock({file, folder});
    ASSERT_TRUE(ShowsZone(clock, shown)) << SecondsFromZone(clock, shown);
    for (const Change& change : changes) {
        qputenv("TZ", change.zone);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ShowsZone(clock, shown)) << change.how << ": changed before its file did";
        ASSERT_TRUE(change.make()) << change.how;
        EXPECT_TRUE(ComesToShow(clock, change.zone)) << change.how;
        shown = change.zone;
    }
}

}  // namespace
