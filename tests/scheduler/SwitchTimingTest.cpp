/*
 * Pins the rules for a timed switch with tables of cases: the countdown shown before it, the
 * target after a postponement, whether a target just missed waits for the next day, and the retry
 * of a blocked action. Times are doubles in days, so FromHms gives a fraction of one and 46000 is
 * a date part. Expected times are compared as milliseconds of the day, which drops the date.
 */
#include <gtest/gtest.h>

#include "scheduler/SwitchTiming.h"

namespace {

using TimeValue::FromHms;
using TimeValue::kSecond;

// A started second counts as whole: 59.2 s left shows 60, and both 0.3 s and 0 show 1. The lead
// itself is inside the range, so 60 s gives 60 while 60.4 s gives nothing.
TEST(SwitchTiming, WarningCountsWholeSecondsUpWithinTheLead) {
    struct Case {
        double remaining;
        int lead;
        std::optional<int> seconds;
    };
    const Case cases[] = {
        {61 * kSecond, 60, std::nullopt},
        {60.4 * kSecond, 60, std::nullopt},
        {60 * kSecond, 60, 60},
        {59.2 * kSecond, 60, 60},
        {0.3 * kSecond, 60, 1},
        {0, 60, 1},
        {10 * kSecond, 0, std::nullopt},         // the warning is off
        {1 - 0.5 * kSecond, 600, std::nullopt},  // a whole day ahead, not half a second
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WarningSecondsLeft(c.remaining, c.lead), c.seconds) << c.remaining * 86400;
    }
}

// A target still ahead moves by the 10 minutes whatever the clock says: 22:30:00 becomes 22:40:00.
// An overdue one counts from now instead, so 22:35:10 becomes 22:45:10.
TEST(SwitchTiming, PostponingMovesTheTargetOrStartsFromNow) {
    struct Case {
        double target;
        double now;
        bool overdue;
        double expected;
    };
    const Case cases[] = {
        {FromHms(22, 30, 0), FromHms(22, 29, 30), false, FromHms(22, 40, 0)},
        {46000 + FromHms(23, 55, 0), FromHms(23, 54, 0), false, FromHms(0, 5, 0)},
        {FromHms(22, 30, 0), FromHms(22, 35, 10), true, FromHms(22, 45, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeValue::TimeOfDayMs(PostponedTarget(c.target, c.now, 10, c.overdue)),
                  TimeValue::TimeOfDayMs(c.expected));
    }
}

// The window is open at the target and closed a minute later: 12:00:00 itself is not yet tomorrow,
// 12:01:00 still is, and one millisecond more is not.
TEST(SwitchTiming, ATargetThatCameLessThanAMinuteAgoComesOnlyTomorrow) {
    struct Case {
        double target;
        double now;
        bool tomorrow;
    };
    const double ms = kSecond / 1000;
    const Case cases[] = {
        {FromHms(12, 0, 0), FromHms(12, 0, 0) + 300 * ms, true},
        {FromHms(12, 0, 0), FromHms(12, 0, 59), true},
        {FromHms(12, 0, 0), FromHms(12, 1, 0), true},  // 23:59:00 away
        {FromHms(12, 0, 0), FromHms(12, 1, 0) + ms, false},
        {FromHms(12, 0, 0), FromHms(11, 59, 59), false},      // a second ahead
        {FromHms(12, 0, 0), FromHms(12, 0, 0), false},        // this very moment
        {FromHms(23, 59, 40), FromHms(0, 0, 20), true},       // past midnight
        {46000 + FromHms(8, 0, 0), FromHms(8, 0, 30), true},  // the clock's date part
        {FromHms(8, 0, 0), FromHms(20, 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComesOnlyTomorrow(c.target, c.now), c.tomorrow)
            << TimeValue::TimeOfDayMs(c.target) << " at " << TimeValue::TimeOfDayMs(c.now);
    }
}

TEST(SwitchTiming, ABlockedActionIsTriedAgainAMinuteLater) {
    ActionRetry retry;
    EXPECT_FALSE(retry.Waiting());
    // Starting half a minute before midnight puts the retry at 00:00:30 on day 46001, so the wait
    // must be measured with the date included.
    const double now = 46000 + FromHms(23, 59, 30);
    retry.Start(now, QStringLiteral("Zálohování"));
    EXPECT_TRUE(retry.Waiting());
    EXPECT_EQ(retry.Who(), "Zálohování");
    EXPECT_FALSE(retry.Due(now + 59.5 * kSecond));
    EXPECT_TRUE(retry.Due(now + 60 * kSecond));  // past midnight too
    retry.Stop();
    EXPECT_FALSE(retry.Waiting());
    EXPECT_FALSE(retry.Due(now + 3600 * kSecond));
}

}  // namespace
