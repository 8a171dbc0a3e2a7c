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
#include <vector>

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

// The offset looked up once holds until the zone's next transition: read forwards over both
// changes of summer time, backwards (a clock set back), and in a zone without transitions, it
// always gives what a conversion through the zone's rules gives.
TEST(ZoneOffsets, GiveTheZonesWallClockAcrossItsTransitions) {
    struct Case {
        const char* zone;
        std::vector<const char*> readings;
    };
    const Case cases[] = {
        {"Europe/Prague",
         {"2026-03-29T00:59:59.999Z", "2026-03-29T01:00:00.000Z", "2026-03-29T01:00:01Z",
          "2026-10-25T00:59:59Z", "2026-10-25T01:00:00Z", "2026-10-25T01:30:00Z",
          "2026-03-29T00:30:00Z", "2025-12-31T23:59:59Z", "2027-07-01T12:00:00Z"}},
        {"Australia/Lord_Howe",
         {"2026-04-04T14:59:59Z", "2026-04-04T15:00:00Z", "2026-10-03T15:30:00Z"}},
        {"UTC", {"2026-12-18T06:00:00Z", "1999-01-01T00:00:00Z", "2100-01-01T00:00:00Z"}},
    };
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        ZoneOffsets offsets(zone);
        for (const char* reading : c.readings) {
            SCOPED_TRACE(std::string(c.zone) + " " + reading);
            const QDateTime at =
                QDateTime::fromString(QString::fromLatin1(reading), Qt::ISODateWithMs);
            ASSERT_TRUE(at.isValid());
            const qint64 utc = at.toMSecsSinceEpoch();
            EXPECT_EQ(offsets.LocalMs(utc), utc + zone.offsetFromUtc(at) * qint64{1000});
        }
    }
}

}  // namespace
