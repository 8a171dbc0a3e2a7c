/*
 * Checks how a time held as a fraction of a day becomes clock parts and text. Remaining gives the
 * wait from one time of day to the next, Split cuts it into hours, minutes and seconds, and the
 * other cases cover rounding, minute counts and the notation of several locales.
 */
#include <gtest/gtest.h>

#include <utility>

#include "scheduler/TimeValue.h"

namespace {

using namespace TimeValue;

// Only the time of day matters, so 01:00 seen from 23:00 is two hours off. Minus six hours is read
// as 06:00, not 18:00, which leaves one hour from 05:00. Equal times give zero, not a full day,
// but a target 0.3 s past leaves 23:59:59.7, cut to 23:59:59.
TEST(TimeValue, TimeOfDayAndRemainingTime) {
    struct Case {
        double target;
        double now;
        const char* remaining;
    };
    const Case cases[] = {
        {46000 + FromHms(22, 30, 0), FromHms(22, 0, 0), "00:30:00"},
        {FromHms(1, 0, 0), FromHms(23, 0, 0), "02:00:00"},
        {-FromHms(6, 0, 0), FromHms(5, 0, 0), "01:00:00"},  // below zero: the amount's time
        {FromHms(8, 0, 0), FromHms(8, 0, 0), "00:00:00"},
        {FromHms(8, 0, 0) + 0.3 * kSecond, FromHms(8, 0, 0) + 0.6 * kSecond, "23:59:59"},
    };
    for (const Case& c : cases) {
        const Hms r = Split(Remaining(c.target, c.now));
        EXPECT_EQ(QString::asprintf("%02d:%02d:%02d", r.hours, r.minutes, r.seconds),
                  QString::fromLatin1(c.remaining));
    }
}

// 23:59:59.9996 rounds to 24:00:00.000 and so wraps to 0. After 10:00:00, 0.9994 s becomes 999 ms
// and stays in second 0, while 0.9996 s becomes 1000 ms and reaches second 1.
TEST(TimeValue, MillisecondsAreRoundedBeforeTheyAreCutOff) {
    EXPECT_EQ(TimeOfDayMs(FromHms(23, 59, 59) + 0.9996 * kSecond), 0);
    EXPECT_EQ(Split(FromHms(10, 0, 0) + 0.9994 * kSecond).seconds, 0);
    EXPECT_EQ(Split(FromHms(10, 0, 0) + 0.9996 * kSecond).seconds, 1);
}

// Minutes past an hour stay minutes: a wait or a place in a long track reads "75:03".
TEST(TimeValue, MinutesTextKeepsTwoDigitsOfSecondsOnly) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0:00"}, {59, "0:59"}, {61, "1:01"}, {600, "10:00"}, {4503, "75:03"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(MinutesText(seconds), QString::fromLatin1(text)) << seconds;
    }
}

TEST(LongTimeFormat, FollowsTheLocale) {
    struct Case {
        const char* locale;
        double time;
        const char* text;
    };
    const Case cases[] = {
        {"C", FromHms(9, 5, 7), "09:05:07"},         {"cs_CZ", FromHms(9, 5, 7), "9:05:07"},
        {"cs_CZ", FromHms(21, 1, 0), "21:01:00"},    {"en_US", FromHms(21, 1, 0), "9:01:00 PM"},
        {"en_US", FromHms(0, 30, 0), "12:30:00 AM"}, {"fi_FI", FromHms(7, 8, 9), "7.08.09"},
    };
    for (const Case& c : cases) {
        // The locale is named for each case, so the result does not hang on the settings of the
        // machine running the test.
        const LongTimeFormat format =
            LongTimeFormat::FromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(format.Format(c.time), QString::fromLatin1(c.text)) << c.locale;
    }
}

}  // namespace
