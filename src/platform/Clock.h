#pragma once

#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimeZone>

// The system's local clock, read as time values: a number of days whose whole part is a date
// (days since 30 December 1899) and whose fraction is the time of day.
class Clock {
  public:
    virtual ~Clock() = default;

    // The current time of day, from 0 up to 1, with millisecond precision and no date part.
    virtual double TimeOfDay() const = 0;
    // Today's date, a whole number.
    virtual double Today() const = 0;

    double Now() const { return Today() + TimeOfDay(); }
};

// Local wall-clock time of a time zone, from UTC: the zone's offset is looked up once and holds
// until its next transition, so that a clock read every second does not convert through the
// zone's rules each time.
class ZoneOffsets {
  public:
    explicit ZoneOffsets(const QTimeZone& zone) : zone_(zone) {}

    // Milliseconds since 1970-01-01 00:00 on the zone's wall clock.
    qint64 LocalMs(qint64 utcMs);

  private:
    QTimeZone zone_;
    // The offset holds from `fromMs` (when it was looked up) up to `untilMs` (UTC).
    qint64 fromMs_ = 0;
    qint64 untilMs_ = 0;
    qint64 offsetMs_ = 0;
};

// Converts through the system's time zone as read once, and reads it again only when one of
// `zoneFiles` changes: the C library would read the zone's file again at every reading.
class SystemClock : public Clock {
  public:
    SystemClock();
    explicit SystemClock(const QStringList& zoneFiles);

    double TimeOfDay() const override;
    double Today() const override;

  private:
    qint64 LocalMs() const;
    void ReadZone();

    QTimeZone zone_;
    mutable ZoneOffsets offsets_{QTimeZone()};
    QFileSystemWatcher watcher_;
};
