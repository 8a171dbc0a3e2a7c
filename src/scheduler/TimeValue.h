#pragma once

#include <QLocale>
#include <QString>

// Arithmetic on time values (days; the fraction is the time of day).
namespace TimeValue {

constexpr double kHour = 1.0 / 24;
constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = 1.0 / 86400;

// The fraction of the value's absolute amount: -0.25 has the time of day 0.25 (06:00:00).
double TimeOfDay(double value);

// The time of day rounded to whole milliseconds, 0 up to 86 399 999.
long long TimeOfDayMs(double value);

// The second of the day a clock shows for the value, 0 up to 86 399: two values show the same
// text on a clock, and in the long time format, exactly when these are equal.
long long ShownSecond(double value);

struct Hms {
    int hours;
    int minutes;
    int seconds;
};

// Hours, minutes and seconds of the time of day; milliseconds are cut off after rounding.
Hms Split(double value);

// A time of day without a date part.
double FromHms(int hours, int minutes, int seconds);

// The time left until the target's time of day next comes, from 0 up to 1 day.
double Remaining(double target, double nowTimeOfDay);

// "m:ss" for whole seconds: the minutes without a leading zero and not cut at an hour ("75:03").
QString MinutesText(long long seconds);

}  // namespace TimeValue

// The user's long time format: hours (a leading zero only where the locale asks for one), then
// minutes and seconds with two digits, the locale's separator, and an AM/PM marker where the
// locale uses a 12-hour clock. No time zone.
class LongTimeFormat {
  public:
    static LongTimeFormat FromLocale(const QLocale& locale);

    QString Format(double value) const;

  private:
    bool twelveHour_ = false;
    bool leadingZero_ = true;
    bool markerFirst_ = false;
    QString separator_ = QStringLiteral(":");
    QString am_;
    QString pm_;
};
