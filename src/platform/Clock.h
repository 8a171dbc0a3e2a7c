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

// Converts through the system's time zone as read once, and reads it again only when one of
// `zoneFiles` changes: the C library would read the zone's file again at every reading.
class SystemClock : public Clock {
  public:
    SystemClock();
    explicit SystemClock(const QStringList& zoneFiles);

    double TimeOfDay() const override;
    double Today() const override;

  private:
    QDateTime LocalNow() const;
    void ReadZone();

    QTimeZone zone_;
    QFileSystemWatcher watcher_;
};
