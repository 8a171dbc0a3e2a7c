/*
 * Checks when a scheduled action comes and how loud the music is until then. FadeLevel gives the
 * volume for the time left, ActionTiming decides whether the target time or the end of a track
 * counts, and StreamFader applies a level to a stream and later undoes it. A use of ActionTiming
 * runs in a fixed order: Arm, then Level while the time nears, TimeCame once at the target and, if
 * that answers false, WaitOver until it answers true. A fake clock drives all of it, so nothing
 * waits in real time.
 */
#include <gtest/gtest.h>

#include <QList>

#include "scheduler/ActionTiming.h"
#include "scheduler/TimeValue.h"
#include "support/Fakes.h"

namespace {

// Seconds in a day. ActionTiming::Level takes the time left as a fraction of a day, so the tests
// divide by this.
constexpr double kDay = 86400;

TEST(FadeLevelTest, FallsWithTheCubeOfTheTimeLeft) {
    struct Case {
        double secondsLeft;
        int fadeSeconds;
        double level;
    };
    // The level is (left / fade) cubed, held between 0 and 1: 15 of 30 s gives 0.5 cubed, 0.125,
    // and 24 of 30 s gives 0.8 cubed, 0.512. More time than the fade lasts gives 1, and a negative
    // time gives 0. A fade of 0 s must not be divided by; it gives 1 even with no time left.
    const Case cases[] =
        {
            {45, 30, 1}, {30, 30, 1}, {15, 30, 0.125}, {3, 30, 0.001},
            {0, 30, 0},  {-2, 30, 0}, {24, 30, 0.512}, {0.5, 1, 0.125},
            {10, 0, 1},  {0, 0, 1},  // no fade: untouched to the end
        };
    for (const Case& c : cases) {
        EXPECT_NEAR(FadeLevel(c.secondsLeft, c.fadeSeconds), c.level, 1e-9)
            << c.secondsLeft << " s left of " << c.fadeSeconds;
    }
}

TrackNow Playing(qint64 positionMs, qint64 lengthMs, const char* file = "/m/a.mp3") {
    return {.playing = true, .file = file, .positionMs = positionMs, .lengthMs = lengthMs};
}

// The default limit of 15 minutes is longer than what is left of the short tracks used here, so it
// matters just where a test passes its own.
SwitchOptions Fade(int seconds, bool finishTrack = false, int maxMinutes = 15) {
    SwitchOptions options;
    options.fadeSeconds = seconds;
    options.finishTrack = finishTrack;
    options.finishTrackMaxMinutes = maxMinutes;
    return options;
}

class ActionTimingTest : public ::testing::Test {
  protected:
    void SetUp() override { clock.Set(23, 0, 0); }

    // The level with `seconds` left until the target.
    double LevelAt(double seconds, const TrackNow& track) {
        return timing.Level(seconds / kDay, track);
    }

    // The clock is declared before the timing, which is built from it; members are initialised in
    // this order.
    FakeClock clock;
    ActionTiming timing{clock};
};

TEST_F(ActionTimingTest, LevelFollowsTheTargetOrTheTrackThatIsFinished) {
    struct Case {
        const char* what;
        SwitchOptions options;
        double toTarget;  // seconds
        TrackNow track;
        double level;
    };
    // A track is loaded and has a length but does not play, so there is nothing to fade and the
    // level stays 1.
    const TrackNow paused{.playing = false, .file = "/m/a.mp3", .lengthMs = 200000};
    const Case cases[] = {
        {"before the fade", Fade(30), 40, Playing(0, 200000), 1},
        {"half the fade", Fade(30), 15, Playing(0, 200000), 0.125},
        {"fade off", Fade(0), 1, Playing(0, 200000), 1},
        {"nothing plays", Fade(30), 15, {}, 1},
        {"paused", Fade(30), 15, paused, 1},
        {"track ends after the target: its end counts", Fade(30, true), 15, Playing(100000, 160000),
         1},
        {"track ends within the fade after the target", Fade(30, true), 5, Playing(185000, 200000),
         0.125},
        {"track ends before the target: the target counts", Fade(30, true), 15,
         Playing(190000, 200000), 0.125},
        {"track longer than the limit: the limit counts", Fade(120, true, 1), 0,
         Playing(0, 3600000), 0.125},
        {"length not known: the limit counts", Fade(30, true, 1), 15, Playing(5000, 0), 1},
    };
    // When the track is to be finished, the time left is the later of the target and the track's
    // end, but at most the limit past the target. Target in 5 s and 15 s of track left: 15 of 30 s
    // gives 0.125. Target in 15 s and 10 s of track left: the 15 s count. With an hour left and a
    // limit of one minute, 60 of 120 s gives 0.125. With an unknown length, 15 + 60 = 75 s is
    // still before the fade.
    for (const Case& c : cases) {
        timing.Arm(c.options, {});
        EXPECT_NEAR(LevelAt(c.toTarget, c.track), c.level, 1e-9) << c.what;
    }
}

TEST_F(ActionTimingTest, ATargetJustPassedStaysSilentInsteadOfADayAway) {
    timing.Arm(Fade(30), {});
    EXPECT_NEAR(LevelAt(0.4, Playing(0, 200000)), 0, 1e-5);
    // The time to a target runs over to the next day once it has passed, so 0.3 s too late looks
    // like almost a whole day ahead. Because the level was close to 0 just before, it has to stay
    // 0 and not jump back to full volume.
    EXPECT_EQ(LevelAt(kDay - 0.3, Playing(400, 200000)), 0);
    // Arming again forgets that the fade had run, and the same time left now means a real day
    // ahead.
    timing.Arm(Fade(30), {});  // a target a whole day away, freshly armed
    EXPECT_EQ(LevelAt(kDay - 0.3, Playing(0, 200000)), 1);
}

// When the action comes, on the recording clock ticking every 500 ms: the target at 23:00:10,
// the track ending at `trackEnd` seconds after 23:00:00, a limit of one minute.
TEST_F(ActionTimingTest, TheActionWaitsForTheTrackAtMostTheLimit) {
    struct Case {
        const char* what;
        bool finishTrack;
        double trackEnd;  // seconds; below 0: nothing plays
        double actsAt;    // seconds
    };
    const Case cases[] = {
        {"without finishing: at the target", false, 40, 10},
        {"nothing plays: at the target", true, -1, 10},
        {"track ends after the target: at its end", true, 40, 40},
        {"track ends at the target", true, 10, 10},
        {"track longer than the limit: at the limit", true, 500, 70},
    };
    for (const Case& c : cases) {
        clock.Set(23, 0, 0);
        timing.Arm(Fade(0, c.finishTrack, 1), {});
        const qint64 lengthMs = 600000;
        // The track as it stands at a given second, placed so that the rest runs out at trackEnd:
        // with an end at 40 and the time at 10, the position is 600000 - 30000 = 570000 ms. From
        // its end on, nothing plays.
        const auto track = [&](double at) {
            if (c.trackEnd < 0 || at >= c.trackEnd) {
                return TrackNow{};
            }
            return Playing(lengthMs - static_cast<qint64>((c.trackEnd - at) * 1000), lengthMs);
        };
        // Counts the seconds after 23:00:00 in step with the fake clock.
        double at = 10;
        clock.Set(23, 0, 10);
        bool acted = timing.TimeCame(track(at));
        // The bound of 1000 s ends the loop if the wait never does; the comparison after it then
        // fails. The longest wait expected runs to 70, the target at 10 plus the limit of 60.
        while (!acted && at < 1000) {
            at += 0.5;
            clock.Advance(500);
            ASSERT_TRUE(timing.Waiting()) << c.what;
            acted = timing.WaitOver(track(at));
        }
        // Steps of 0.5 are exact in binary, so the sum can be compared without a tolerance.
        EXPECT_EQ(at, c.actsAt) << c.what;
    }
}

TEST_F(ActionTimingTest, TheWaitEndsWhenAnotherTrackOrTheSameOneAgainPlays) {
    struct Case {
        const char* what;
        TrackNow next;
        bool over;
    };
    const Case cases[] = {
        {"further on", Playing(61000, 200000), false},
        {"another file", Playing(0, 200000, "/m/b.mp3"), true},
        {"the same file from its start", Playing(0, 200000), true},
        {"ended", {.playing = true, .file = "/m/a.mp3", .positionMs = 200000, .ended = true}, true},
        {"stopped", {}, true},
    };
    for (const Case& c : cases) {
        timing.Arm(Fade(30, true), {});
        // The wait begins at 60 s of the track, and later positions are judged against that: 61 s
        // is the same play going on, while 0 s of the same file means it has started over. The
        // clock stands still, so the limit cannot be what ends the wait.
        ASSERT_FALSE(timing.TimeCame(Playing(60000, 200000)));
        EXPECT_EQ(timing.WaitOver(c.next), c.over) << c.what;
    }
}

TEST_F(ActionTimingTest, ArmedForThisTrackWaitsForItAloneAndFadesToItsEnd) {
    const TrackNow armedOn = Playing(100000, 200000);
    // The last argument binds the action to the track playing now, even though finishTrack is off
    // in the options. With the target reached and 15 s of the track left, the level is still
    // 0.125.
    timing.Arm(Fade(30), armedOn, true);
    EXPECT_NEAR(LevelAt(0, Playing(185000, 200000)), 0.125, 1e-9);
    EXPECT_FALSE(timing.TimeCame(Playing(199500, 200000)));
    EXPECT_TRUE(timing.WaitOver(Playing(0, 180000, "/m/b.mp3")));

    // The next track has already begun when the time comes: no wait, and no fade back up.
    timing.Arm(Fade(30), armedOn, true);
    // Another file plays, so its 180 s do not count and the level follows the target: 0.5 of 30 s,
    // cubed, is about 0.000005.
    EXPECT_LT(LevelAt(0.5, Playing(300, 180000, "/m/b.mp3")), 0.001);
    EXPECT_TRUE(timing.TimeCame(Playing(800, 180000, "/m/b.mp3")));
}

TEST(StreamFaderTest, FadesFromTheStreamsOwnVolumeAndPutsItBack) {
    double volume = 0.8;
    QList<double> writes;
    StreamFader fader([&] { return volume; },
                      [&](double v) {
                          volume = v;
                          writes << v;
                      });
    // Full level without a fade under way must not touch the stream, or the user's own volume
    // would be written over for nothing.
    fader.Apply(1);
    EXPECT_TRUE(writes.isEmpty());
    fader.Apply(0.5);
    // Levels are taken from the volume found when the fade began: 0.8 × 0.125 = 0.1. Taken from
    // the current 0.4 it would be 0.05, and the fade would run away.
    fader.Apply(0.125);
    EXPECT_TRUE(fader.Fading());
    fader.Restore();
    EXPECT_FALSE(fader.Fading());
    // A second Restore has nothing to put back and writes nothing, so a volume changed since then
    // would be kept.
    fader.Restore();
    EXPECT_EQ(writes, (QList<double>{0.4, 0.1, 0.8}));
}

}  // namespace
