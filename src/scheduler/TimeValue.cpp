/*
 * Converts between day-based time values, whole milliseconds or seconds, and text. Clock output
 * passes through one chain: TimeOfDayMs() rounds, ShownSecond() cuts to seconds, Split() divides
 * them, and LongTimeFormat::Format() writes them, so comparisons and displayed text agree.
 * LongTimeFormat derives its layout once from the locale's pattern and keeps it for later calls.
 */
#include "scheduler/TimeValue.h"

#include <cmath>

namespace TimeValue {

namespace {
constexpr long long kMsPerDay = 86400000;
}

double TimeOfDay(double value) {
    const double amount = std::fabs(value);
    return amount - std::floor(amount);
}

long long TimeOfDayMs(double value) {
    // A value a fraction of a millisecond before midnight rounds to 86400000; the remainder turns
    // that into 0, so Split() never gives hour 24.
    return std::llround(TimeOfDay(value) * kMsPerDay) % kMsPerDay;
}

long long ShownSecond(double value) {
    return TimeOfDayMs(value) / 1000;
}

Hms Split(double value) {
    const long long seconds = ShownSecond(value);
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

double FromHms(int hours, int minutes, int seconds) {
    return (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

double Remaining(double target, double nowTimeOfDay) {
    const double left = TimeOfDay(target) - nowTimeOfDay;
    // A target already past today counts for tomorrow: 0.25 seen from 0.75 gives -0.5 + 1 = 0.5,
    // twelve hours. Equal times give 0, not a full day. `nowTimeOfDay` must already be without its
    // date part.
    return left < 0 ? left + 1 : left;
}

QString MinutesText(long long seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace TimeValue

namespace {

// Position of the first character of `letters` in a Qt time format, skipping quoted text.
qsizetype FindField(const QString& format, const QString& letters) {
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && letters.contains(format[i])) {
            return i;
        }
    }
    return -1;
}

}  // namespace

LongTimeFormat LongTimeFormat::FromLocale(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    LongTimeFormat result;
    result.am_ = locale.amText();
    result.pm_ = locale.pmText();
    const qsizetype hour = FindField(format, QStringLiteral("hH"));
    const qsizetype minute = FindField(format, QStringLiteral("m"));
    const qsizetype marker = FindField(format, QStringLiteral("aA"));
    // Also catches a pattern without minutes, where `minute` is -1. The result then keeps the
    // 24-hour layout with colons.
    if (hour < 0 || minute < hour) {
        return result;
    }
    qsizetype hourEnd = hour;
    while (hourEnd < format.size() && format[hourEnd] == format[hour]) {
        ++hourEnd;
    }
    result.leadingZero_ = hourEnd - hour >= 2;
    // In Qt patterns a lower-case h means a 12-hour clock only if an AM/PM marker is present.
    result.twelveHour_ = marker >= 0 && format[hour] == QLatin1Char('h');
    result.markerFirst_ = marker >= 0 && marker < hour;
    // The separator is everything between the hour and minute fields without quotes: HH'h'mm gives
    // "h".
    const QString separator = format.mid(hourEnd, minute - hourEnd).remove(QLatin1Char('\''));
    if (!separator.isEmpty()) {
        result.separator_ = separator;
    }
    return result;
}

QString LongTimeFormat::Format(double value) const {
    const TimeValue::Hms t = TimeValue::Split(value);
    int hours = t.hours;
    if (twelveHour_) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        hours = hours % 12 == 0 ? 12 : hours % 12;
    }
    // %2 stands twice, and one arg() call fills both places with the separator.
    const QString text = QStringLiteral("%1%2%3%2%4")
                             .arg(hours, leadingZero_ ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(separator_)
                             .arg(t.minutes, 2, 10, QLatin1Char('0'))
                             .arg(t.seconds, 2, 10, QLatin1Char('0'));
    if (!twelveHour_) {
        return text;
    }
    const QString& marker = t.hours < 12 ? am_ : pm_;
    return markerFirst_ ? marker + QLatin1Char(' ') + text : text + QLatin1Char(' ') + marker;
}
