#include <gtest/gtest.h>

#include "platform/Error.h"
#include "player/PlayerRules.h"
#include "playlist/TrackList.h"

namespace {

using namespace PlayerRules;

TrackList ListOf(int count, int current) {
    TrackList tracks;
    for (int i = 0; i < count; ++i) {
        tracks.AppendTrack("/m/" + QByteArray::number(i) + ".mp3");
    }
    tracks.SetCurrentIndex(current);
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
    const Case cases[] = {
        {3, 0, 1, false, 2},  {3, 2, 0, true, 1},     {1, 0, 0, true, 0},
        {3, -1, 0, false, 0}, {0, -1, -1, false, -1},
    };
    for (const Case& c : cases) {
        TrackList next = ListOf(c.count, c.current);
        EXPECT_EQ(AdvanceToNextTrack(next), c.wrapped) << c.count << "/" << c.current;
        EXPECT_EQ(next.CurrentIndex(), c.afterNext);
        EXPECT_EQ(next.Highlight(), c.afterNext);
        TrackList prev = ListOf(c.count, c.current);
        StepToPreviousTrack(prev);
        EXPECT_EQ(prev.CurrentIndex(), c.afterPrev) << c.count << "/" << c.current;
        EXPECT_EQ(prev.Highlight(), c.afterPrev);
    }
}

TEST(PlayerRules, LongTitlesGetTheSeparatorAndRunThroughInFull) {
    const QString thirty(30, QLatin1Char('a'));
    const QString thirtyOne = QString(30, QLatin1Char('a')) + QLatin1Char('b');
    EXPECT_EQ(TitleText(thirty, false), thirty);
    EXPECT_EQ(TitleText(QStringLiteral("x.mp3"), true), QStringLiteral("x.mp3 * "));
    QString title = TitleText(thirtyOne, false);
    ASSERT_EQ(title.size(), 34);
    const QString start = title;
    RotateTitle(title);
    EXPECT_TRUE(title.startsWith(QString(29, QLatin1Char('a')) + QStringLiteral("b * a")));
    for (int i = 1; i < 34; ++i) {
        RotateTitle(title);
    }
    EXPECT_EQ(title, start);
    QString still = thirty;
    RotateTitle(still);
    EXPECT_EQ(still, thirty);
}

TEST(PlayerRules, TimeAndPercentTexts) {
    struct Case {
        qint64 ms;
        bool remaining;
        const char* text;
    };
    const Case times[] = {
        {0, false, "00:00 "},        {65000, false, "01:05 "},   {187999, false, "03:07 "},
        {6000000, false, "100:00 "}, {187000, true, "- 03:07 "}, {173000, true, "- 02:53 "},
    };
    for (const Case& c : times) {
        EXPECT_EQ(TimeText(c.ms, c.remaining), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(PercentText(128, 255), "50%");
    EXPECT_EQ(PercentText(254, 255), "99%");
    EXPECT_EQ(PercentText(255, 255), "100%");
    EXPECT_EQ(PercentText(0, 255), "0%");
    EXPECT_THROW(PercentText(0, 0), AppError);
}

}  // namespace
