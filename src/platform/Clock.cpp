#include "platform/Clock.h"

#include <QDateTime>
#include <limits>

namespace {

// A new zone is linked in as a new /etc/localtime, which only a watch on /etc itself sees.
const QStringList kSystemZoneFiles = {QStringLiteral("/etc/localtime"),
                                      QStringLiteral("/etc/timezone"), QStringLiteral("/etc")};

constexpr qint64 kMsPerDay = 86400000;
// From 30 December 1899, the day the time values count from, to 1 January 1970.
constexpr qint64 kDaysFromDayZeroTo1970 = 25569;

}  // namespace

SystemClock::SystemClock() : SystemClock(kSystemZoneFiles) {}

SystemClock::SystemClock(const QStringList& zoneFiles) {
    ReadZone();
    for (const QString& path : zoneFiles) {
        watcher_.addPath(path);  // a file that is not there has no zone to change
    }
    auto changed = [this, zoneFiles] {
        ReadZone();
        // A file replaced by another is no longer watched.
        for (const QString& path : zoneFiles) {
            if (!watcher_.files().contains(path) && !watcher_.directories().contains(path)) {
                watcher_.addPath(path);
            }
        }
    };
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, changed);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, changed);
}

qint64 ZoneOffsets::LocalMs(qint64 utcMs) {
    if (utcMs < fromMs_ || utcMs >= untilMs_) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc());
        offsetMs_ = zone_.offsetFromUtc(at) * qint64{1000};
        const QTimeZone::OffsetData next = zone_.nextTransition(at);
        fromMs_ = utcMs;
        untilMs_ = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch()
                                        : std::numeric_limits<qint64>::max();
    }
    return utcMs + offsetMs_;
}

void SystemClock::ReadZone() {
    zone_ = QTimeZone::systemTimeZone();
    offsets_ = ZoneOffsets(zone_);
}

qint64 SystemClock::LocalMs() const {
    if (!zone_.isValid()) {
        // A zone Qt cannot read is left to the C library.
        const QDateTime local = QDateTime::currentDateTime();
        return local.toMSecsSinceEpoch() + local.offsetFromUtc() * qint64{1000};
    }
    return offsets_.LocalMs(QDateTime::currentMSecsSinceEpoch());
}

double SystemClock::TimeOfDay() const {
    const qint64 ms = LocalMs() % kMsPerDay;
    return static_cast<double>(ms < 0 ? ms + kMsPerDay : ms) / kMsPerDay;
}

double SystemClock::Today() const {
    const qint64 ms = LocalMs();
    const qint64 days = ms / kMsPerDay - (ms % kMsPerDay < 0 ? 1 : 0);
    return static_cast<double>(kDaysFromDayZeroTo1970 + days);
}
