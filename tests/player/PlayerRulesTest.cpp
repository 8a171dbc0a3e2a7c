/*
 * Exercises the player's rules as plain functions on numbers, texts and a TrackList, with no
 * engine or window. The list functions move the current entry and the highlight together and
 * return whether play wrapped round the end of the list. The text, seek and wheel rules turn a
 * position, a level, a click or a wheel angle into what is shown or done. Most tests run a table
 * of cases, with fresh objects for each, since the rules change what they are given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Error.h"
#include "player/PlayerRules.h"
#include "playlist/TrackList.h"

namespace {

using namespace PlayerRules;

// Makes count entries named /m/0.mp3 and up. The current index is set after the entries exist; -1
// stands for no current entry.
std::unique_ptr<TrackList> ListOf(int count, int current) {
    auto tracks = std::make_unique<TrackList>();
    for (int i = 0; i < count; ++i) {
        tracks->AppendTrack("/m/" + QByteArray::number(i) + ".mp3");
    }
    tracks->SetCurrentIndex(current);
    return tracks;
}

TEST(PlayerRules, AdvanceAndStepBackWrapAndOnlyTheWrapSetsTheFlag) {
    struct Case {
        int count;
        int current;
        int afterNext;
        bool wrapped;
        int afterPrev;
    };
    // From entry 2 of three, next goes to 0 and sets the flag; from entry 0, previous goes to 2. A
    // single track wraps to itself. With no current entry both directions go to the first one
    // without the flag, and an empty list stays at -1.
    const Case cases[] = {
        {3, 0, 1, false, 2},  {3, 2, 0, true, 1},     {1, 0, 0, true, 0},
        {3, -1, 0, false, 0}, {0, -1, -1, false, -1},
    };
    for (const Case& c : cases) {
        const auto next = ListOf(c.count, c.current);
        EXPECT_EQ(AdvanceToNextTrack(*next), c.wrapped) << c.count << "/" << c.current;
        EXPECT_EQ(next->CurrentIndex(), c.afterNext);
        EXPECT_EQ(next->Highlight(), c.afterNext);
        const auto prev = ListOf(c.count, c.current);
        StepToPreviousTrack(*prev);
        EXPECT_EQ(prev->CurrentIndex(), c.afterPrev) << c.count << "/" << c.current;
        EXPECT_EQ(prev->Highlight(), c.afterPrev);
    }
}

TEST(PlayerRules, LongTitlesGetTheSeparatorAndRunThroughInFull) {
    // Thirty characters is the longest title left as it is. One more gets the three characters " *
    // ", so 31 becomes 34.
    const QString thirty(30, QLatin1Char('a'));
    const QString thirtyOne = QString(30, QLatin1Char('a')) + QLatin1Char('b');
    EXPECT_EQ(TitleText(thirty, false), thirty);
    EXPECT_EQ(TitleText(QStringLiteral("x.mp3"), true), QStringLiteral("x.mp3 * "));
    QString title = TitleText(thirtyOne, false);
    ASSERT_EQ(title.size(), 34);
    const QString start = title;
    EXPECT_TRUE(RotateTitle(title));
    EXPECT_TRUE(title.startsWith(QString(29, QLatin1Char('a')) + QStringLiteral("b * a")));
    // One turn was made above, so these 33 complete the 34 that bring the text back to its start.
    for (int i = 1; i < 34; ++i) {
        RotateTitle(title);
    }
    EXPECT_EQ(title, start);
    QString still = thirty;
    EXPECT_FALSE(RotateTitle(still));
    EXPECT_EQ(still, thirty);
}

TEST(PlayerRules, TimeAndPercentTexts) {
    struct Case {
        qint64 ms;
        bool remaining;
        const char* text;
    };
    // Parts of a second are dropped: 187999 ms shows as 03:07. Minutes run on past 59 and are not
    // turned into hours, so 6000000 ms is 100:00.
    const Case times[] = {
        {0, false, "00:00 "},        {65000, false, "01:05 "},   {187999, false, "03:07 "},
        {6000000, false, "100:00 "}, {187000, true, "- 03:07 "}, {173000, true, "- 02:53 "},
    };
    for (const Case& c : times) {
        EXPECT_EQ(TimeText(c.ms, c.remaining), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(PercentText(128, 255), "50%");
    // 254 of 255 is 99.6 percent and is cut to 99, so 100% appears for the full level and not just
    // below it. A maximum of zero has no share to give and throws.
    EXPECT_EQ(PercentText(254, 255), "99%");
    EXPECT_EQ(PercentText(255, 255), "100%");
    EXPECT_EQ(PercentText(0, 255), "0%");
    EXPECT_THROW(PercentText(0, 0), AppError);
}

// After a bad entry: a removed one is followed by the entry after it (the first after the last,
// which finishes the list); one still in the list is stepped over.
TEST(PlayerRules, PlayGoesOnAfterTheBadEntry) {
    struct Case {
        int count;
        int bad;
        bool removed;
        int next;
        bool wrapped;
    };
    // Removing entry 1 of four moves the old entry 2 into its place, so play goes on at index 1.
    // Without removal it goes on at 2. When the single entry is removed, nothing is left to play
    // and the index is -1, with no wrap.
    const Case cases[] = {
        {4, 0, true, 0, false},  {4, 1, true, 1, false},  {4, 3, true, 0, true},
        {1, 0, true, -1, false}, {4, 1, false, 2, false}, {4, 3, false, 0, true},
    };
    for (const Case& c : cases) {
        const auto tracks = ListOf(c.count, c.bad);
        if (c.removed) {
            tracks->RemoveTrack(c.bad);
        }
        EXPECT_EQ(GoOnAfterBadEntry(*tracks), c.wrapped) << c.count << "/" << c.bad;
        EXPECT_EQ(tracks->CurrentIndex(), c.next) << c.count << "/" << c.bad;
        EXPECT_EQ(tracks->Highlight(), c.next);
    }
    const auto unknown = ListOf(3, -1);  // no entry was current: the first
    EXPECT_FALSE(GoOnAfterBadEntry(*unknown));
    EXPECT_EQ(unknown->CurrentIndex(), 0);
}

// A click lands at its share of the bar's own width.
TEST(PlayerRules, SeekTargetIsTheClicksShareOfTheBar) {
    struct Case {
        qint64 length;
        int x;
        int width;
        qint64 target;
    };
    // The target is length * x / width: 3600000 * 50 / 300 = 600000. A click outside the bar is
    // held to its ends, and a bar of zero width gives 0 where a division would fail.
    const Case cases[] = {
        {3600000, 50, 300, 600000}, {3600000, 149, 300, 1788000}, {3600000, 290, 300, 3480000},
        {2000, 300, 300, 2000},     {2000, 400, 300, 2000},       {2000, -5, 300, 0},
        {2000, 10, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeekTarget(c.length, c.x, c.width), c.target) << c.x << "/" << c.width;
    }
}

// Whole notches and their parts, either way: up is a positive angle.
TEST(PlayerRules, WheelStepsAddUpPartsOfANotch) {
    struct Case {
        std::vector<int> angles;
        std::vector<int> steps;
    };
    // A notch is an angle of 120 and gives three steps here, so one step takes 40. Two turns of 20
    // give 0 and then 1, because the rest is kept between turns; turning back takes from that
    // rest.
    const Case cases[] = {
        {{120}, {3}},       {{-120}, {-3}},
        {{240}, {6}},       {{40, 40, 40}, {1, 1, 1}},
        {{20, 20}, {0, 1}}, {{20, -20, -20}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new object for each case, as the rest of an unfinished step would otherwise carry over
        // into the next one.
        WheelSteps wheel(3);
        std::vector<int> steps;
        for (const int angle : c.angles) {
            steps.push_back(wheel.Turn(angle));
        }
        EXPECT_EQ(steps, c.steps) << c.angles.front();
    }
}

}  // namespace
