#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "platform/SleepWatch.h"
#include "scheduler/OutsideRequest.h"
#include "scheduler/Switch.h"
#include "scheduler/SwitchPlayer.h"
#include "support/FakeIdleTime.h"
#include "support/Fakes.h"

namespace {

using TimeValue::FromHms;
using State = Switch::State;

// A player as the switch sees it, set by the test.
class FakeSwitchPlayer : public SwitchPlayer {
  public:
    TrackNow PlayingTrack() override { return track; }
    bool TrackLoaded() override { return loaded; }
    bool IsPlaying() override { return track.playing; }
    bool LastTrackEndsWithin(int) override { return lastEnding; }
    double StreamVolume() override { return volume; }
    void SetStreamVolume(double level) override { volume = level; }
    void StopPlaying() override {
        ++stops;
        track.playing = false;
        loaded = false;
    }
    void KeepPlace() override { kept.push_back(track.positionMs); }
    void ResumePlaying() override {
        ++resumes;
        track.playing = true;
        loaded = true;
    }

    TrackNow track;
    bool loaded = false;
    bool lastEnding = false;
    double volume = 1;
    int stops = 0;
    // A vector: an empty QList of numbers compares through memcmp with a null pointer.
    std::vector<qint64> kept;
    int resumes = 0;
};

// A condition of the test's own, as a new kind of condition would come: reached when the test
// says so.
class FlagCondition : public SwitchCondition {
  public:
    explicit FlagCondition(const bool& flag) : flag_(flag) {}
    bool Reached(const SwitchMoment&) override { return flag_; }

  private:
    const bool& flag_;
};

class SwitchTest : public ::testing::Test {
  protected:
    SwitchTest() : theSwitch({clock, power, notifications}, window, player) {
        clock.Set(12, 0, 0);
        power.clock = &clock;
        QObject::connect(&theSwitch, &Switch::Refused,
                         [this](const QString& text) { refusals << text; });
        QObject::connect(&theSwitch, &Switch::Told, [this](const QString& text) { told << text; });
    }
    // Half-second ticks for `seconds`.
    void TickFor(int seconds) {
        for (int i = 0; i < seconds * 2; ++i) {
            clock.Advance(500);
            theSwitch.Tick();
        }
    }
    // Armed to act `countdown` from now with a 10 s fade and no warning, a track of `trackMs`
    // playing from its start.
    void ArmFadingCountdown(double countdown, qint64 trackMs) {
        SwitchOptions options;
        options.fadeSeconds = 10;
        options.warningSeconds = 0;
        theSwitch.SetOptions(options);
        player.loaded = true;
        player.track = {true, "/hudba/a.mp3", 0, trackMs, false};
        theSwitch.ArmAs(SwitchMode::AfterCountdown, countdown, PowerAction::Standby);
    }

    FakeClock clock;
    RecordingPower power;
    RecordingNotifications notifications;
    FakeWarningWindow window;
    FakeSwitchPlayer player;
    Switch theSwitch;
    QStringList refusals;
    QStringList told;
};

// Each mode's condition: what it refuses, where its target lies and when it is reached.
TEST(SwitchConditions, EachModeRefusesTargetsAndIsReachedAsItsItemSays) {
    const QString nothingPlays =
        QStringLiteral("Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla");
    const QString atZero =
        QStringLiteral("Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla");
    struct Case {
        const char* name;
        SwitchMode mode;
        SwitchMoment moment;
        std::optional<QString> refusal;
        std::optional<double> target;
        bool reached;
    };
    const double noon = FromHms(12, 0, 0);
    const Case cases[] = {
        {"time of day ahead",
         SwitchMode::AtTime,
         {noon, FromHms(12, 0, 10), 0, false, false},
         std::nullopt,
         FromHms(12, 0, 10),
         false},
        {"time of day shown now",
         SwitchMode::AtTime,
         {noon, noon, 0, false, false},
         std::nullopt,
         noon,
         true},
        {"countdown",
         SwitchMode::AfterCountdown,
         {noon, 0, 46000 + FromHms(0, 5, 0), false, false},
         std::nullopt,
         FromHms(12, 5, 0),
         false},
        {"countdown at zero",
         SwitchMode::AfterCountdown,
         {noon, 0, FromHms(0, 0, 0) + 0.4 * TimeValue::kSecond, false, false},
         atZero,
         noon + 0.4 * TimeValue::kSecond,
         false},
        {"play list without a track",
         SwitchMode::AfterPlayList,
         {noon, 0, 0, false, false},
         nothingPlays,
         std::nullopt,
         false},
        {"play list playing",
         SwitchMode::AfterPlayList,
         {noon, 0, 0, true, false},
         std::nullopt,
         std::nullopt,
         false},
        {"play list finished",
         SwitchMode::AfterPlayList,
         {noon, 0, 0, true, true},
         std::nullopt,
         std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<SwitchCondition> condition = ConditionOf(c.mode);
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(condition->Refusal(c.moment), c.refusal);
        ASSERT_EQ(condition->CountsDown(), c.target.has_value());
        if (c.target) {
            EXPECT_NEAR(condition->TargetAtArming(c.moment), *c.target, 1e-9);
        }
        EXPECT_EQ(condition->Reached(c.moment), c.reached);
        EXPECT_EQ(condition->EndsWithPlayList(), c.mode == SwitchMode::AfterPlayList);
    }
    // No item chosen (-1, or a fourth item the settings may name) has no condition.
    EXPECT_EQ(ConditionOf(SwitchModeOf(-1)), nullptr);
    EXPECT_EQ(ConditionOf(SwitchModeOf(3)), nullptr);
}

// The state goes stopped → checking → armed → acting → stopped, and a blocked action comes back
// armed and is asked for again a minute later.
TEST_F(SwitchTest, StateFollowsTheCheckTheActionAndItsAnswer) {
    SwitchOptions quiet;
    quiet.warningSeconds = 0;
    theSwitch.SetOptions(quiet);
    QSignalSpy changed(&theSwitch, &Switch::Changed);
    power.deferChecks = true;
    theSwitch.ArmAs(SwitchMode::AfterCountdown, FromHms(0, 0, 3), PowerAction::Restart);
    EXPECT_EQ(theSwitch.CurrentState(), State::Checking);
    EXPECT_FALSE(theSwitch.IsActive());
    theSwitch.Arm();  // pressed again while the system is asked: nothing more
    ASSERT_EQ(power.pendingChecks.size(), 1);
    power.pendingChecks.takeFirst()(PowerCheck::Yes);
    EXPECT_EQ(theSwitch.CurrentState(), State::Armed);
    EXPECT_TRUE(theSwitch.IsActive());
    EXPECT_NEAR(theSwitch.Target(), FromHms(12, 0, 3), 1e-9);
    EXPECT_GT(changed.count(), 0);

    power.outcome = {PowerOutcome::Kind::Blocked,
                     QStringLiteral("Editor"),
                     QStringLiteral("Neuložený soubor"),
                     QStringLiteral("blokováno"),
                     {}};
    TickFor(3);
    EXPECT_EQ(power.calls, QStringList{"Reboot"});
    EXPECT_EQ(theSwitch.CurrentState(), State::Blocked);
    EXPECT_TRUE(theSwitch.IsActive());
    EXPECT_EQ(theSwitch.Tip(), QStringLiteral("Čeká se na: Editor"));
    EXPECT_EQ(notifications.Bodies(),
              QStringList{QStringLiteral("Akci blokuje Editor: Neuložený soubor")});

    power.outcome = {};
    TickFor(30);
    EXPECT_EQ(power.calls.size(), 1);  // a minute between attempts
    TickFor(31);
    EXPECT_EQ(power.calls, (QStringList{"Reboot", "Reboot"}));
    EXPECT_EQ(theSwitch.CurrentState(), State::Stopped);
    EXPECT_FALSE(theSwitch.IsActing());
    EXPECT_EQ(theSwitch.Tip(), QStringLiteral("Zastaveno"));
}

// A condition the switch never knew of arms, warns, acts and postpones through the same
// operations as the items do.
TEST_F(SwitchTest, ANewConditionArmsAndActsThroughTheSameOperations) {
    bool reached = false;
    theSwitch.SetCondition(std::make_unique<FlagCondition>(reached));
    theSwitch.SetAction(PowerAction::Hibernate);
    theSwitch.Arm();
    ASSERT_TRUE(theSwitch.IsActive());
    EXPECT_EQ(power.checks, QStringList{"Hibernate"});
    TickFor(5);
    EXPECT_TRUE(power.calls.isEmpty());
    EXPECT_FALSE(window.shown);  // it counts down to no time: no seconds to warn of

    // Postponed, it becomes a countdown of the postponing minutes.
    theSwitch.Postpone();
    EXPECT_EQ(theSwitch.Mode(), SwitchMode::AfterCountdown);
    EXPECT_NEAR(theSwitch.Target(), FromHms(12, 10, 5), 1e-9);

    theSwitch.SetCondition(std::make_unique<FlagCondition>(reached));
    reached = true;
    TickFor(1);
    EXPECT_EQ(power.calls, QStringList{"Hibernate"});
    EXPECT_FALSE(theSwitch.IsActive());
}

// Refusals reach whoever asked, and the later start that waits hears the outcome once.
TEST_F(SwitchTest, ALaterStartHearsTheRefusalOrTheArmingOnce) {
    class Request : public OutsideRequest {
      public:
        bool GivenUp() const override { return false; }
        void Done() override { answers << QStringLiteral("done"); }
        void Refused(const QString& text) override { answers << text; }
        QStringList answers;
    };
    auto refused = std::make_shared<Request>();
    theSwitch.TakeRequest(refused);
    theSwitch.ArmAs(SwitchMode::AfterPlayList, 0, std::nullopt);
    EXPECT_EQ(refused->answers, refusals);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_FALSE(theSwitch.IsActive());

    player.loaded = true;
    auto armed = std::make_shared<Request>();
    theSwitch.TakeRequest(armed);
    theSwitch.Arm();
    EXPECT_EQ(armed->answers, QStringList{"done"});
    EXPECT_TRUE(theSwitch.IsActive());
    theSwitch.AnswerRequest(QStringLiteral("pozdě"));  // answered already: nothing more
    EXPECT_EQ(armed->answers, QStringList{"done"});
    EXPECT_EQ(refused->answers.size(), 1);
}

// The fade lowers the player's own stream on the way to the target and stops the player at the
// action, so it never sounds again at full volume.
TEST_F(SwitchTest, TheFadeEndsInAStopBeforeTheAction) {
    ArmFadingCountdown(FromHms(0, 0, 20), 600000);
    ASSERT_TRUE(theSwitch.IsActive());
    clock.Advance(15000);
    theSwitch.FadeTick();
    EXPECT_LT(player.volume, 1);
    EXPECT_GT(player.volume, 0);
    TickFor(6);
    EXPECT_EQ(power.calls, QStringList{"Suspend"});
    EXPECT_EQ(player.stops, 1);
    EXPECT_DOUBLE_EQ(player.volume, 1);
}

// Far from the fade only the switch's own tick runs; near it the fade's faster tick does, and
// stands again when the music stops.
TEST_F(SwitchTest, TheFadeIsFollowedOnlyNearIt) {
    ArmFadingCountdown(FromHms(1, 0, 0), 6000000);
    EXPECT_FALSE(theSwitch.FollowsFade());
    clock.Advance((3600 - 15) * 1000);
    theSwitch.Tick();
    EXPECT_FALSE(theSwitch.FollowsFade()) << "5 s before the fade";
    clock.Advance(3000);
    theSwitch.Tick();
    EXPECT_TRUE(theSwitch.FollowsFade()) << "2 s before the fade";

    player.track.playing = false;
    theSwitch.FadeTick();
    EXPECT_FALSE(theSwitch.FollowsFade()) << "nothing plays";
    player.track.playing = true;
    clock.Advance(5000);
    theSwitch.Tick();
    EXPECT_TRUE(theSwitch.FollowsFade()) << "playing in the fade";
    theSwitch.FadeTick();
    EXPECT_LT(player.volume, 1);

    // Armed for less than the fade, it fades from the start.
    theSwitch.Stop();
    EXPECT_FALSE(theSwitch.FollowsFade());
    theSwitch.ArmAs(SwitchMode::AfterCountdown, FromHms(0, 0, 5), PowerAction::Standby);
    EXPECT_TRUE(theSwitch.FollowsFade());
}

// The night: someone at the computer, the computer's own sleep, the place the music stopped at.
class SwitchNightTest : public SwitchTest {
  protected:
    SwitchNightTest() { theSwitch.WatchPresence(idle); }
    // A countdown of two minutes with music playing, ticked to 100 s.
    void ArmTwoMinutes(int warningSeconds, bool activityPostpones = true) {
        SwitchOptions options;
        options.warningSeconds = warningSeconds;
        options.activityPostpones = activityPostpones;
        theSwitch.SetOptions(options);
        player.loaded = true;
        player.track = {true, "/hudba/a.mp3", 1000, 600000, false};
        theSwitch.ArmAs(SwitchMode::AfterCountdown, FromHms(0, 2, 0), PowerAction::Standby);
        ASSERT_TRUE(theSwitch.IsActive());
        TickFor(100);
    }
    // Lets the desktop be asked, then answers with the idle time `idleMs` after `laterMs`.
    void AnswerIdle(qint64 laterMs, std::optional<qint64> idleMs) {
        QTest::qWait(1100);
        clock.Advance(laterMs);
        idle.Answer(idleMs);
    }
    QStringList Notices() const {
        QStringList bodies;
        for (const auto& sent : notifications.sent) {
            bodies << sent.notice.body;
        }
        return bodies;
    }

    FakeIdleTime idle;
};

TEST_F(SwitchNightTest, InputDuringTheWarningPostponesTheActionOnce) {
    struct Case {
        const char* name;
        int warningSeconds;
        bool activityPostpones;
        std::optional<qint64> idleMs;  // the desktop's answer 5 s into the warning
        bool postponed;
    };
    const Case cases[] = {
        {"input in the warning", 60, true, 1000, true},
        {"no input since before the warning", 60, true, 60000, false},
        {"a desktop that cannot tell", 60, true, std::nullopt, false},
        {"the option off", 60, false, 1000, false},
        {"no warning", 0, true, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        power.calls.clear();
        notifications.sent.clear();
        idle.asked = 0;
        ArmTwoMinutes(c.warningSeconds, c.activityPostpones);
        theSwitch.FadeTick();
        AnswerIdle(5000, c.idleMs);
        const bool asked = idle.asked > 0;
        EXPECT_EQ(asked, c.warningSeconds > 0 && c.activityPostpones);
        TickFor(30);
        EXPECT_EQ(power.calls.isEmpty(), c.postponed);
        EXPECT_EQ(theSwitch.IsActive(), c.postponed);
        EXPECT_EQ(Notices().filter(QStringLiteral("Jste u počítače")).size(), c.postponed ? 1 : 0);
        if (c.postponed) {
            EXPECT_EQ(Notices().filter(QStringLiteral("Jste u počítače")).first(),
                      QStringLiteral("Jste u počítače – akce odložena o 10 min."));
            EXPECT_NEAR(theSwitch.Target(), FromHms(12, 12, 0), 1e-6);
            EXPECT_DOUBLE_EQ(player.volume, 1);  // the fade in progress is undone at once
        }
        theSwitch.Stop();
        clock.Set(12, 0, 0);
    }
}

TEST_F(SwitchNightTest, ThePlayersOwnInputCountsOnlyDuringTheWarning) {
    ArmTwoMinutes(10);  // the warning starts at 110 s
    theSwitch.NoteActivity();
    EXPECT_NEAR(theSwitch.Target(), FromHms(12, 2, 0), 1e-6);
    TickFor(12);
    theSwitch.NoteActivity();
    EXPECT_NEAR(theSwitch.Target(), FromHms(12, 12, 0), 1e-6);
    EXPECT_TRUE(power.calls.isEmpty());
    // Without a notification server the box tells it.
    notifications.server = false;
    TickFor(9 * 60 + 59);
    theSwitch.NoteActivity();
    EXPECT_EQ(told.filter(QStringLiteral("Jste u počítače")).size(), 1);
}

TEST_F(SwitchNightTest, ATargetPassedInTheComputersSleepStopsTheSwitch) {
    struct Case {
        int sleptSeconds;
        bool stopped;
    };
    for (const Case& c : {Case{30, true}, Case{10, false}}) {
        SCOPED_TRACE(c.sleptSeconds);
        power.calls.clear();
        told.clear();
        notifications.sent.clear();
        SleepWatch sleep;
        theSwitch.WatchSleep(sleep);
        ArmTwoMinutes(0);
        Q_EMIT sleep.GoingToSleep();
        clock.Advance(c.sleptSeconds * 1000);
        theSwitch.Tick();  // a tick before the wake-up is told starts nothing
        EXPECT_TRUE(power.calls.isEmpty());
        Q_EMIT sleep.WokenUp();
        EXPECT_EQ(theSwitch.IsActive(), !c.stopped);
        EXPECT_EQ(
            Notices().contains(QStringLiteral("Počítač spal v čase akce, vypínač byl zastaven.")),
            c.stopped);
        TickFor(20);
        EXPECT_EQ(power.calls, c.stopped ? QStringList() : QStringList{"Suspend"});
        theSwitch.Stop();
        clock.Set(12, 0, 0);
    }
}

TEST_F(SwitchNightTest, ThePlaceIsKeptWhereTheFadeBeganOrTheMusicStopped) {
    struct Case {
        int fadeSeconds;
        bool resume;
        std::vector<qint64> kept;
    };
    // The fade of 10 s begins at the first look after 1:50; without one the music stops at 2:00.
    const Case cases[] = {{10, true, {110500}}, {0, true, {120000}}, {10, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeSeconds);
        player.kept.clear();
        SwitchOptions options;
        options.warningSeconds = 0;
        options.fadeSeconds = c.fadeSeconds;
        options.resumeWhereStopped = c.resume;
        theSwitch.SetOptions(options);
        player.loaded = true;
        player.track = {true, "/hudba/a.mp3", 0, 600000, false};
        theSwitch.ArmAs(SwitchMode::AfterCountdown, FromHms(0, 2, 0), PowerAction::Standby);
        for (int i = 0; i < 260 && theSwitch.IsActive(); ++i) {
            clock.Advance(500);
            player.track.positionMs += 500;
            theSwitch.FadeTick();
            theSwitch.Tick();
        }
        EXPECT_FALSE(theSwitch.IsActive());
        EXPECT_EQ(player.kept, c.kept);
        clock.Set(12, 0, 0);
    }
}

// With a wait after the music: the music stops at the time, the warning runs until the action,
// and someone awake in the wait hears the music again and has the action postponed.
TEST_F(SwitchNightTest, AWaitAfterTheMusicStopsItFirstAndActsLater) {
    struct Case {
        const char* name;
        int fadeSeconds;
        bool awake;  // input at 6:30, in the warning of the wait
    };
    const Case cases[] = {
        {"asleep", 10, false}, {"asleep, no fade", 0, false}, {"awake", 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        power.calls.clear();
        player.stops = player.resumes = 0;
        SwitchOptions options;
        options.fadeSeconds = c.fadeSeconds;
        options.graceMinutes = 5;
        theSwitch.SetOptions(options);
        player.loaded = true;
        player.track = {true, "/hudba/a.mp3", 0, 6000000, false};
        theSwitch.ArmAs(SwitchMode::AfterCountdown, FromHms(0, 2, 0), PowerAction::Standby);
        TickFor(90);
        EXPECT_FALSE(theSwitch.IsWarning())
            << "the warning counts to the action, not to the music's stop";
        for (int i = 0; i < 61; ++i) {
            clock.Advance(500);
            theSwitch.FadeTick();
            theSwitch.Tick();
        }
        EXPECT_EQ(player.stops, 1);
        EXPECT_DOUBLE_EQ(player.volume, 1);
        EXPECT_TRUE(theSwitch.IsActive());
        EXPECT_TRUE(power.calls.isEmpty());
        EXPECT_EQ(theSwitch.Tip(), QStringLiteral("Hudba zastavena, akce za 5:00"));
        TickFor(4 * 60 + 1);
        EXPECT_TRUE(theSwitch.IsWarning());
        if (c.awake) {
            TickFor(29);
            theSwitch.NoteActivity();
            EXPECT_EQ(player.resumes, 1);
            EXPECT_NEAR(theSwitch.Target(), FromHms(12, 16, 30), TimeValue::kSecond);
            EXPECT_TRUE(theSwitch.Tip().startsWith(QStringLiteral("Aktivováno, zbývá ")))
                << "the music plays again";
            TickFor(9 * 60);
            EXPECT_TRUE(power.calls.isEmpty());
        } else {
            TickFor(60);
            EXPECT_EQ(power.calls, QStringList{"Suspend"});
            EXPECT_EQ(player.resumes, 0);
        }
        theSwitch.Stop();
        clock.Set(12, 0, 0);
    }
}

}  // namespace
