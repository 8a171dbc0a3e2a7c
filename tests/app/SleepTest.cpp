// Falling asleep to music: the fade-out, finishing the track, the options dialog and the tray
// menu, on the recording clock with the real engine on its null output.
#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "app/PlayerFixture.h"
#include "app/TrayMenu.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/IniFile.h"
#include "scheduler/Switch.h"
#include "scheduler/TMoznosti.h"
#include "scheduler/TimeValue.h"

namespace {

// The section name in raw bytes, with í as the single byte ED rather than the two bytes UTF-8
// would use. It must match byte for byte, or each read falls back to its default.
const QByteArray kMain = QByteArrayLiteral("Nastaven\xED");

// Drives the switch by hand: a test arms it, moves the clock with At and looks at the stream's
// volume, the clocks' texts and the recorded power calls. The assertions inside the helpers leave
// only the helper, so a test runs on after a failed one.
class SleepTest : public PlayerFixture {
  protected:
    // A track the window plays while the engine stands still in it, so the test sets the time.
    void PlayFrozen() {
        // Clearing first lets a test call this once per round and find the same two entries each
        // time.
        Tracks().ClearTracks();
        Load({"tone.wav", "tone.mp3"});
        Main().PlayClick();
        Settle();
        ASSERT_TRUE(ThePlayer().IsPlaying()) << Title().toStdString();
        // The engine is paused behind the player's back: the player still counts as playing, so
        // there is something to fade or wait for, yet the short track cannot run out while the
        // test moves the clock.
        MP().Pause();
    }
    // Sets both the time of day and the countdown, so the caller chooses between them by the mode
    // alone: 0 goes by the target, 1 by the duration. In mode 2 neither time matters.
    void Arm(int mode, int secondsAhead) {
        Main().TheSwitch().SetMode(SwitchModeOf(mode));
        Main().TheSwitch().SetAction(PowerActionOf(0));
        Main().FormShow();
        Main().TheSwitch().SetTarget(clock.timeOfDay + secondsAhead * TimeValue::kSecond);
        // The whole days in clock.today do not lengthen the countdown: armed at 12:00:00 with 60
        // seconds ahead, the action comes at 12:01:00.
        Main().TheSwitch().SetDuration(clock.today + secondsAhead * TimeValue::kSecond);
        Main().Spustit->click();
        ASSERT_TRUE(Main().TheSwitch().IsActive());
    }
    // Answers the next modal dialog with `answer` once it is open.
    void AnswerOptions(const std::function<void(TMoznosti&)>& answer) {
        // The timer fires in the dialog's own event loop, so this must be called before the step
        // that opens the dialog. The answer has to close the dialog, or the call that opened it
        // never returns. It is captured by value because this function has returned by then.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<TMoznosti*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }
    void SetOptions(const SwitchOptions& options) {
        AnswerOptions([options](TMoznosti& dialog) {
            dialog.SetOptions(options);
            dialog.OK->click();
        });
        Main().SpeedButton9Click();
        // Proves that OK carried each field through the dialog's controls, so the tests below can
        // rely on the options being in force.
        ASSERT_EQ(Main().TheSwitch().Options(), options);
    }
    // Jumps to a time and runs both handlers once, the fade before the action. The seconds in
    // between are skipped, so the level and the action must follow from the clock's reading and
    // not from a count of ticks.
    void At(int h, int m, int s) {
        clock.Set(h, m, s);
        Main().TheSwitch().FadeTick();
        Main().TheSwitch().Tick();
    }
    QString Tip() { return Main().TrayIcon->Tip(); }
};

TEST_F(SleepTest, TheStreamFadesOverTheLastSecondsAndThePlayerStopsAtTheAction) {
    PlayFrozen();
    Arm(1, 60);  // 12:01:00, the default fade of 30 s
    // The level is the cube of the share of the fade still left: at 12:00:45 it is 15 of 30
    // seconds, 0.5 cubed or 0.125, and at 12:00:57 3 of 30, 0.1 cubed or 0.001. With 30 seconds or
    // more to go it stays at 1.
    const struct {
        int second;
        double level;
    } steps[] = {{20, 1}, {30, 1}, {45, 0.125}, {57, 0.001}};
    for (const auto& step : steps) {
        At(12, 0, step.second);
        EXPECT_NEAR(MP().StreamVolume(), step.level, 1e-6) << step.second;
        EXPECT_TRUE(power.calls.isEmpty());
    }
    At(12, 1, 0);
    EXPECT_EQ(power.calls, QStringList{"PowerOff"});
    // The volume is back at full once the player has stopped, so the next track does not start
    // silent.
    EXPECT_EQ(MP().StreamVolume(), 1);
    EXPECT_EQ(Title(), "Stop");
    EXPECT_FALSE(ThePlayer().TrackLoaded());
}

TEST_F(SleepTest, StoppingOrPostponingDuringTheFadeRestoresTheStreamAtOnce) {
    PlayFrozen();
    Arm(0, 60);
    At(12, 0, 45);
    ASSERT_NEAR(MP().StreamVolume(), 0.125, 1e-6);
    // Ten minutes are added to the old target, 12:01:00, and not to the present time. At 12:00:45
    // that leaves 10 minutes 15 seconds.
    Main().TheSwitch().Postpone();
    EXPECT_EQ(MP().StreamVolume(), 1);
    EXPECT_EQ(Main().SRClock2->Text(), "12:11:00");
    EXPECT_EQ(Main().SRClock3->Text(), "00:10:15");
    At(12, 10, 45);
    ASSERT_NEAR(MP().StreamVolume(), 0.125, 1e-6);
    Main().Zastavit->click();
    EXPECT_EQ(MP().StreamVolume(), 1);
    // Ten seconds before the target a running switch would have faded the stream to about 0.04; a
    // stopped one must leave it alone.
    At(12, 10, 50);
    EXPECT_EQ(MP().StreamVolume(), 1);
    EXPECT_TRUE(power.calls.isEmpty());
}

TEST_F(SleepTest, NothingPlayingMeansNothingToFadeAndTheActionComesAtItsTime) {
    Arm(1, 60);
    At(12, 0, 45);
    EXPECT_EQ(MP().StreamVolume(), 1);
    At(12, 1, 0);
    EXPECT_EQ(power.calls, QStringList{"PowerOff"});
}

TEST_F(SleepTest, PostponingTheEndOfThePlayListTurnsItIntoACountdown) {
    SwitchOptions options;
    options.postponeMinutes = 5;
    SetOptions(options);
    PlayFrozen();
    Arm(2, 0);
    // Waiting for the end of the list has no time to move, so the switch changes to mode 1 with
    // the five minutes chosen above, counted from now: 12:00:00 gives 12:05:00.
    Main().TheSwitch().Postpone();
    EXPECT_EQ(Main().RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(Main().SRClock3->Text(), "00:05:00");
    EXPECT_FALSE(Main().Panel2->isEnabled());
    At(12, 5, 0);
    EXPECT_EQ(power.calls, QStringList{"PowerOff"});
}

TEST_F(SleepTest, FinishingTheTrackWaitsAtZeroUntilItEndsOrTheLimit) {
    SwitchOptions options;
    options.finishTrack = true;
    options.finishTrackMaxMinutes = 1;
    SetOptions(options);
    for (bool runToEnd : {true, false}) {
        // Both rounds share one window and one recorder, so the calls and the clock are set back
        // before each.
        power.calls.clear();
        clock.Set(12, 0, 0);
        PlayFrozen();
        Arm(1, 10);
        At(12, 0, 10);
        EXPECT_TRUE(power.calls.isEmpty());
        EXPECT_EQ(Main().SRClock3->Text(), "00:00:00");
        EXPECT_EQ(Tip(), "Čeká se na konec skladby");
        At(12, 0, 40);
        EXPECT_TRUE(power.calls.isEmpty());
        if (runToEnd) {
            RunToTheEnd();
            At(12, 0, 41);
        } else {
            // The one-minute limit counts from the moment the countdown reached zero, 12:00:10,
            // and not from the arming at 12:00:00.
            At(12, 1, 10);  // the limit
        }
        EXPECT_EQ(power.calls, QStringList{"PowerOff"}) << runToEnd;
        EXPECT_EQ(MP().StreamVolume(), 1);
        Panel().StopClick();
    }
}

TEST_F(SleepTest, OptionsRoundTripThroughTheSettingsFileAndZrusitKeepsThem) {
    const SwitchOptions chosen{.warningSeconds = 15,
                               .postponeMinutes = 3,
                               .fadeSeconds = 90,
                               .finishTrack = true,
                               .finishTrackMaxMinutes = 40,
                               .activityPostpones = false,
                               .graceMinutes = 5,
                               .resumeWhereStopped = false};
    SetOptions(chosen);
    // Opened after OK, so it sees what the dialog saved. The key read below holds fadeSeconds; its
    // default of -1 would show that it was missing.
    const IniFile ini(SettingsPath());
    EXPECT_EQ(SwitchOptions::Read(ini, kMain), chosen);
    EXPECT_EQ(ini.ReadInteger(kMain, "Ztlumeni", -1), 90);

    AnswerOptions([](TMoznosti& dialog) {
        EXPECT_EQ(dialog.Ztlumeni->value(), 90);
        // A changed value makes the check worth something: had Zrusit saved it, the fade would now
        // be 5 and not 90.
        dialog.Ztlumeni->setValue(5);
        dialog.Zrusit->click();
    });
    Main().SpeedButton9Click();
    EXPECT_EQ(Main().TheSwitch().Options(), chosen);

    windows.reset();
    EXPECT_EQ(Main().TheSwitch().Options(), chosen);  // read again at start
}

TEST_F(SleepTest, ToolbarButtonOpensTheOptions) {
    EXPECT_EQ(Main().SpeedButton9->toolTip(), "Možnosti");
    // Starts false, so a click that opens no dialog fails the test too.
    bool opened = false;
    AnswerOptions([&opened](TMoznosti& dialog) {
        opened = dialog.windowTitle() == "Možnosti";
        dialog.Zrusit->click();
    });
    Main().SpeedButton9->click();
    EXPECT_TRUE(opened);
}

TEST_F(SleepTest, TrayMenuShowsWhatAppliesNow) {
    TrayMenu& menu = *Main().TrayIconMenu;
    const auto visible = [&] {
        // The items are brought up to date only here, so a change in the player or the switch
        // shows after the next refresh. The first item follows the playing track, the other two
        // the armed switch.
        menu.Refresh();
        return QList<bool>{menu.AfterThisTrack->isVisible(), menu.Postpone->isVisible(),
                           menu.StopSwitch->isVisible()};
    };
    EXPECT_EQ(visible(), (QList<bool>{false, false, false}));
    PlayFrozen();
    EXPECT_EQ(visible(), (QList<bool>{true, false, false}));
    Arm(1, 600);
    EXPECT_EQ(visible(), (QList<bool>{true, true, true}));
    EXPECT_EQ(menu.Postpone->text(), "Odložit o 10 min");
    Panel().StopClick();
    EXPECT_EQ(visible(), (QList<bool>{false, true, true}));
    EXPECT_TRUE(menu.ShowWindow->isVisible() && menu.Options->isVisible() &&
                menu.Quit->isVisible());

    Main().TrayIcon->MouseMessage(TTrayIcon::Message::Down, Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

// During the warning an item tells that someone is awake: "Odložit" postpones once, as itself,
// and showing the window postpones as input would.
TEST_F(SleepTest, TrayItemsDuringTheWarningPostponeOnce) {
    TrayMenu& menu = *Main().TrayIconMenu;
    PlayFrozen();
    Arm(0, 30);  // 12:00:30, within the warning's minute
    At(12, 0, 1);
    ASSERT_TRUE(Main().TheSwitch().IsWarning());
    menu.Postpone->trigger();
    // A second postponement from the same click, counted as a sign of someone awake, would show
    // 12:20:30 here.
    EXPECT_EQ(Main().SRClock2->Text(), "12:10:30");
    // 45 seconds before the new target, so the warning is on again.
    At(12, 9, 45);
    ASSERT_TRUE(Main().TheSwitch().IsWarning());
    menu.ShowWindow->trigger();
    EXPECT_EQ(Main().SRClock2->Text(), "12:20:30");
    EXPECT_TRUE(power.calls.isEmpty());
}

TEST_F(SleepTest, TrayMenuItemsActOnTheSwitchAndTheWindow) {
    TrayMenu& menu = *Main().TrayIconMenu;
    PlayFrozen();
    Arm(0, 600);  // 12:10:00
    menu.Postpone->trigger();
    EXPECT_EQ(Main().SRClock2->Text(), "12:20:00");
    menu.StopSwitch->trigger();
    EXPECT_FALSE(Main().TheSwitch().IsActive());

    // The track stands at 0 of its 2 s: a countdown of 2 s that waits for the track's end.
    menu.AfterThisTrack->trigger();
    EXPECT_TRUE(Main().TheSwitch().IsActive());
    EXPECT_EQ(Main().RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(Main().SRClock3->Text(), "00:00:02");
    // The countdown is over but the track has not ended, so the switch waits instead of acting.
    At(12, 0, 2);
    EXPECT_TRUE(power.calls.isEmpty());
    EXPECT_EQ(Tip(), "Čeká se na konec skladby");
    RunToTheEnd();
    At(12, 0, 3);
    EXPECT_EQ(power.calls, QStringList{"PowerOff"});

    Main().hide();
    menu.ShowWindow->trigger();
    EXPECT_TRUE(Main().isVisible());
    bool opened = false;
    AnswerOptions([&opened](TMoznosti& dialog) {
        opened = true;
        dialog.Zrusit->click();
    });
    menu.Options->trigger();
    EXPECT_TRUE(opened);
    menu.Quit->trigger();
    EXPECT_FALSE(Main().isVisible());
    // Mode 1 comes from the item for the current track; the test itself had armed mode 0. The
    // value shows that quitting saved the latest state.
    EXPECT_EQ(IniFile(SettingsPath()).ReadInteger(kMain, "Kdy", -1), 1);  // closed the normal way
}

}  // namespace
