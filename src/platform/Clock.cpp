#include "platform/Clock.h"

#include <QDateTime>

namespace {

// A new zone is linked in as a new /etc/localtime, which only a watch on /etc itself sees.
const QStringList kSystemZoneFiles = {QStringLiteral("/etc/localtime"),
                                      QStringLiteral("/etc/timezone"), QStringLiteral("/etc")};

const QDate kDayZero(1899, 12, 30);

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

void SystemClock::ReadZone() {
    zone_ = QTimeZone::systemTimeZone();
}

QDateTime SystemClock::LocalNow() const {
    // A zone Qt cannot read is left to the C library.
    return zone_.isValid() ? QDateTime::currentDateTimeUtc().toTimeZone(zone_)
                           : QDateTime::currentDateTime();
}

double SystemClock::TimeOfDay() const {
    return LocalNow().time().msecsSinceStartOfDay() / 86400000.0;
}

double SystemClock::Today() const {
    return static_cast<double>(kDayZero.daysTo(LocalNow().date()));
}
