/*
 * Drives the power-off switch through the main window with a fake clock and a fake power service,
 * and checks when it fires, what it asks of the system and what the window shows. A test picks
 * mode and action, sets a target or duration, presses Spustit, then moves the clock and calls Tick
 * by hand; one test lets the window's own timer do the ticking. Requests collect in power.calls,
 * so a test that arms repeatedly has to clear that list between rounds. The switch compares whole
 * seconds of the time of day, which explains the odd fractions in the times.
 */
#include <QPushButton>

#include "app/MainWindowFixture.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "controls/TTrayIcon.h"
#include "platform/IniFile.h"
#include "playlist/PlayListFile.h"
#include "playlist/TForm2.h"
#include "scheduler/Switch.h"
#include "scheduler/TimeValue.h"

namespace {

using TimeValue::FromHms;

class SchedulerTest : public MainWindowFixture {
  protected:
    // Takes the radio button indexes. Modes are 0 for a target time, 1 for a countdown, 2 for the
    // end of the playlist and -1 for none. Among the actions, 0 is PowerOff, 1 Reboot, 3 Suspend,
    // 4 Hibernate and 5 stops the music without a system request.
    void Choose(int mode, int action) {
        Main().TheSwitch().SetMode(SwitchModeOf(mode));
        Main().TheSwitch().SetAction(PowerActionOf(action));
        Main().FormShow();
    }
    // Ticks every 500 ms until the count runs out; returns how many ticks ran.
    int TickUntilFired(int ticks) {
        // The clock moves before each tick, so a result of 4 means 2 s have passed. power.calls
        // must be empty on entry, or the first tick is taken for the firing one; -1 means nothing
        // fired.
        for (int i = 1; i <= ticks; ++i) {
            clock.Advance(500);
            Main().TheSwitch().Tick();
            if (!power.calls.isEmpty()) {
                return i;
            }
        }
        return -1;
    }
    QString Tip() { return Main().TrayIcon->Tip(); }
};

// From 22:29:58.250 the ticks fall at 58.750, 59.250, 59.750 and 22:30:00.250, so the fourth is
// the first inside the target's second.
TEST_F(SchedulerTest, TargetTimeFiresOnceAtTheFirstTickShowingIt) {
    Choose(0, 0);
    clock.Set(22, 29, 58, 250);
    Main().TheSwitch().SetTarget(clock.today + FromHms(22, 30, 0));
    Main().Spustit->click();
    ASSERT_TRUE(Main().TheSwitch().IsActive());

    EXPECT_EQ(TickUntilFired(10), 4);  // 22:30:00.250
    EXPECT_EQ(power.calls, QStringList{"PowerOff"});
    EXPECT_FALSE(Main().TheSwitch().IsActive());
    // At the firing tick the target is already 250 ms past, so the remaining time has wrapped
    // round the day to 23:59:59.75 and shows without its fraction.
    EXPECT_EQ(Main().SRClock3->Text(), "23:59:59");
    Main().TheSwitch().Tick();  // the second tick of the same second
    EXPECT_EQ(power.calls.size(), 1);
    EXPECT_EQ(Tip(), "Zastaveno");
}

// The tick comes once a second just after the second turns, shown or hidden in the notification
// area, and the switch acts in the second of its target.
TEST_F(SchedulerTest, TheTickComesJustAfterEachSecondTurnsAndTheSwitchActsInIt) {
    clock.Set(22, 29, 58, 600);
    Main().show();
    EXPECT_TRUE(Main().Timer1.isActive());
    // From 58.600 the next second is 400 ms away and the tick is aimed 10 ms after it, giving 410
    // ms at most. The lower bound below leaves room for real time spent since show().
    EXPECT_LE(Main().Timer1.remainingTime(), 410);  // aimed at 22:29:59.010
    EXPECT_GT(Main().Timer1.remainingTime(), 100);
    Main().hide();
    EXPECT_TRUE(Main().Timer1.isActive());
    Choose(0, 0);
    Main().TheSwitch().SetTarget(clock.today + FromHms(22, 30, 0));
    Main().Spustit->click();
    ASSERT_TRUE(Main().TheSwitch().IsActive());
    clock.Set(22, 29, 59, 995);
    // The tick aimed at 22:29:59.010 finds the clock just before the target's second, and aims
    // at 22:30:00.010, 15 ms on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().Timer1.remainingTime() <= 15; }, 2000));
    // At 22:29:59.995 the target is 5 ms off, yet the switch holds, because the clock still shows
    // the second before it.
    EXPECT_TRUE(power.calls.isEmpty());
    clock.Set(22, 30, 0, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !power.calls.isEmpty(); }, 2000));
    EXPECT_EQ(power.calls, QStringList{"PowerOff"});
}

// The target has no date part, and 1:00 seen from 23:00 is two hours ahead across midnight. After
// 500 ms the remaining 1:59:59.5 shows as 01:59:59. Later, 0:59:59.800 is too early and the next
// tick, at 1:00:00.300, fires.
TEST_F(SchedulerTest, TargetEarlierThanNowWaitsForTheNextDay) {
    Choose(0, 1);
    clock.Set(23, 0, 0);
    Main().TheSwitch().SetTarget(FromHms(1, 0, 0));
    Main().Spustit->click();
    clock.Advance(500);
    Main().TheSwitch().Tick();
    EXPECT_EQ(Main().SRClock3->Text(), "01:59:59");
    clock.Set(0, 59, 59, 800);
    Main().TheSwitch().Tick();
    EXPECT_TRUE(power.calls.isEmpty());
    EXPECT_EQ(TickUntilFired(2), 1);
    EXPECT_EQ(power.calls, QStringList{"Reboot"});
}

// Only the time part of the duration counts, so the date added to it makes no difference. One
// minute from 21:00:00.700 puts the target at 21:01:00.700, and the tick at 21:01:00.100 fires
// because it shows the same second.
TEST_F(SchedulerTest, CountdownSetsTheTargetFromNowAndFiresWhenItShows) {
    Choose(1, 3);
    clock.Set(21, 0, 0, 700);
    Main().TheSwitch().SetDuration(clock.today + TimeValue::kMinute);
    Main().Spustit->click();
    EXPECT_EQ(TimeValue::TimeOfDayMs(Main().SRClock2->Value()),
              ((21 * 60 + 1) * 60) * 1000LL + 700);
    clock.Set(21, 0, 59, 600);
    Main().TheSwitch().Tick();
    EXPECT_TRUE(power.calls.isEmpty());
    EXPECT_EQ(TickUntilFired(1), 1);  // 21:01:00.100, before the full minute
    EXPECT_EQ(power.calls, QStringList{"Suspend"});
}

TEST_F(SchedulerTest, ExitActionsSaveTheAutomaticPlayListFirst) {
    struct Case {
        int action;
        bool saves;
    };
    // Suspend and Hibernate, numbers 3 and 4, leave the program in memory, so the list is not
    // saved for them.
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}};
    for (const Case& c : cases) {
        // Removes the list saved by the case before, which would otherwise pass for a save by this
        // one.
        QFile::remove(AutoPlayListPath());
        Main();
        windows->playlist->Tracks().AppendTrack("/music/a.mp3");
        Choose(0, c.action);
        // With 0.6 s, the target shares its second with the tick 0.5 s on: from a whole second
        // they are at .6 and .5, from a half second at 1.1 and 1.0. One tick is therefore enough
        // in each round.
        Main().TheSwitch().SetTarget(clock.timeOfDay + 0.6 * TimeValue::kSecond);
        Main().SpustitClick();
        ASSERT_EQ(TickUntilFired(4), 1) << c.action;
        EXPECT_EQ(QFile::exists(AutoPlayListPath()), c.saves) << c.action;
        windows->playlist->Tracks().ClearTracks();
        // TickUntilFired stops on any recorded call, so one left here would end the next round at
        // its first tick.
        power.calls.clear();
    }
}

TEST_F(SchedulerTest, ImpossibleActivationsAreRefusedAndChangeNothing) {
    struct Case {
        int mode;
        double countdown;
        const char* message;
    };
    // The value counts days, so 46000 is a bare date with a time of zero. Adding 0.4 s still shows
    // 00:00:00, and less than a whole second is refused like zero.
    const Case cases[] = {
        {2, TimeValue::kMinute,
         "Nepřehrává se žádná skladba. Nastavená akce by se nikdy neprovedla"},
        {1, 0, "Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla"},
        // Stepped down to zero with the mouse, the value keeps its date part.
        {1, 46000, "Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla"},
        {1, 46000 + 0.4 * TimeValue::kSecond,
         "Počítadlo je již na nule. Nastavená akce by se nikdy neprovedla"},
    };
    for (const Case& c : cases) {
        dialogs.messages.clear();
        Choose(c.mode, 0);
        Main().TheSwitch().SetDuration(c.countdown);
        // The refusal goes to standard error as well as to the dialog, and both are checked for
        // the same text.
        testing::internal::CaptureStderr();
        Main().SpustitClick();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(dialogs.messages, QStringList{QString::fromUtf8(c.message)}) << c.mode;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_FALSE(Main().TheSwitch().IsActive());
        EXPECT_TRUE(Main().Spustit->isEnabled());
        EXPECT_EQ(Main().Spustit->text(), "Aktivovat vypínač");
    }
    // Settings are saved by a successful activation, so after four refusals there is still no
    // file.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

// The upper clock starts at the time the window was made. Pressed for a time of day that has just
// passed, Spustit asks before the switch waits a whole day; what the user answers counts. A time
// asked for from outside the window is meant as it is.
TEST_F(SchedulerTest, ATimeJustPassedIsSetForTomorrowOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* what;
        int mode;
        bool fromOutside;
        bool answer;
        const char* question;  // none asked when empty
        bool armed;
    };
    const Case cases[] = {
        {"Ano", 0, false, true, "Akce proběhne až zítra v 12:00:00. Opravdu nastavit?", true},
        {"Ne", 0, false, false, "Akce proběhne až zítra v 12:00:00. Opravdu nastavit?", false},
        {"countdown", 1, false, false, "", true},
        {"from outside", 0, true, false, "", true},
    };
    for (const Case& c : cases) {
        // Disarms what the previous case armed. The last case is not followed by this, and the
        // check after the loop relies on its switch still being set.
        Main().TheSwitch().Cancel();
        power.checks.clear();
        dialogs.questions.clear();
        dialogs.answers = {c.answer};
        clock.Set(12, 0, 30);
        if (c.fromOutside) {
            // Same clock and same passed target as the first two cases, but ArmAs skips the
            // question and arms for tomorrow directly.
            Main().TheSwitch().ArmAs(SwitchMode::AtTime, FromHms(12, 0, 0), PowerAction::ShutDown);
        } else {
            Choose(c.mode, 0);
            Main().TheSwitch().SetTarget(FromHms(12, 0, 0));
            Main().Spustit->click();
        }
        const QStringList asked =
            *c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList{};
        EXPECT_EQ(dialogs.questions, asked) << c.what;
        EXPECT_EQ(Main().TheSwitch().IsActive(), c.armed) << c.what;
        // Refused, nothing is asked of the system and the button stays as it was.
        EXPECT_EQ(power.checks, c.armed ? QStringList{"PowerOff"} : QStringList{}) << c.what;
        EXPECT_EQ(Main().Spustit->isEnabled(), !c.armed) << c.what;
    }
    // Set for tomorrow, the switch waits the whole day.
    Main().TheSwitch().Tick();
    // At 12:00:30 a target of 12:00:00 is a day less 30 s away.
    EXPECT_EQ(Main().SRClock3->Text(), "23:59:30");
    EXPECT_TRUE(power.calls.isEmpty());
}

TEST_F(SchedulerTest, ActivationDisablesTheChoicesAndSavesTheSettings) {
    Choose(1, 1);
    Main().SpustitClick();
    EXPECT_FALSE(Main().RadioGroup1->isEnabled());
    EXPECT_FALSE(Main().RadioGroup2->isEnabled());
    EXPECT_FALSE(Main().Panel1->isEnabled());
    EXPECT_FALSE(Main().Panel2->isEnabled());
    EXPECT_FALSE(Main().Spustit->isEnabled());
    EXPECT_TRUE(Main().Zastavit->isEnabled());
    EXPECT_EQ(Main().Spustit->text(), "Aktivováno");
    EXPECT_EQ(Main().Zastavit->text(), "Zastavit");
    const IniFile ini(SettingsPath());
    // The default of -9 is no valid choice, so a missing key cannot pass for a saved one. The
    // section name is spelt with a raw byte because the file is not in UTF-8.
    EXPECT_EQ(ini.ReadInteger("Nastaven\xED", "Kdy", -9), 1);
    EXPECT_EQ(ini.ReadInteger("Nastaven\xED", "Akce", -9), 1);

    Main().Zastavit->click();
    EXPECT_FALSE(Main().TheSwitch().IsActive());
    EXPECT_TRUE(Main().Panel2->isEnabled());
    // Stopping enables the panels according to the mode, and the countdown uses Panel2 alone.
    EXPECT_FALSE(Main().Panel1->isEnabled());
    EXPECT_EQ(Main().Zastavit->text(), "Zastaveno");
}

// Tick writes the tip from the remaining time shown before it updates that time. The clock stands
// still here, so the first tip still gives the one-minute duration and the second gives the two
// hours from 10:00 to 12:00. Arming alone does not touch the tip.
TEST_F(SchedulerTest, TipShowsThePreviousTicksRemainingTime) {
    Choose(0, 0);
    clock.Set(10, 0, 0);
    Main().TheSwitch().SetDuration(FromHms(0, 1, 0));
    Main().TheSwitch().SetTarget(FromHms(12, 0, 0));
    Main().SpustitClick();
    EXPECT_EQ(Tip(), "Zastaveno");
    Main().TheSwitch().Tick();
    const QString first = Tip();
    Main().TheSwitch().Tick();
    EXPECT_TRUE(first.startsWith("Aktivováno, zbývá ")) << first.toStdString();
    EXPECT_TRUE(first.endsWith("0:01:00")) << first.toStdString();
    EXPECT_TRUE(Tip().endsWith("2:00:00")) << Tip().toStdString();
}

// Arming discards a wrap noted earlier, so four ticks pass without a request; a wrap noted while
// armed fires at the next tick. A tone has to play first, or the mode is refused.
TEST_F(SchedulerTest, PlaylistModeFiresOnlyOnceTheListHasWrappedAfterArming) {
    Choose(2, 4);
    PlayATone();
    Main().TheSwitch().NotePlayListFinished();  // a wrap earlier in the evening
    Main().Spustit->click();
    EXPECT_EQ(TickUntilFired(4), -1);
    Main().TheSwitch().NotePlayListFinished();
    EXPECT_EQ(TickUntilFired(1), 1);
    EXPECT_EQ(power.calls, QStringList{"Hibernate"});
}

// The sixth item stops the player and the switch; the system is neither asked nor kept awake.
TEST_F(SchedulerTest, JustStoppingTheMusicLeavesTheComputerAlone) {
    ASSERT_EQ(Main().RadioGroup2->Count(), 6);
    PlayATone();
    Choose(1, 5);
    Main().TheSwitch().SetDuration(FromHms(0, 0, 2));
    Main().Spustit->click();
    ASSERT_TRUE(Main().TheSwitch().IsActive());
    // TickUntilFired cannot be used, as this action records no power call; the loop watches the
    // switch itself. Six ticks cover 3 s, enough for the 2 s countdown.
    for (int i = 0; i < 6 && Main().TheSwitch().IsActive(); ++i) {
        clock.Advance(500);
        Main().TheSwitch().Tick();
    }
    EXPECT_FALSE(Main().TheSwitch().IsActive());
    EXPECT_FALSE(ThePlayer().TrackLoaded());
    EXPECT_EQ(ThePlayer().State(), PlayerState::Stopped);
    EXPECT_TRUE(power.calls.isEmpty());
    EXPECT_TRUE(power.checks.isEmpty());
    EXPECT_TRUE(power.locks.isEmpty());
    EXPECT_EQ(Tip(), "Zastaveno");
}

// Activation without a mode is accepted, but neither 100 s of ticks nor a finished list fires it,
// and the switch stays armed.
TEST_F(SchedulerTest, NoModeChosenNeverFires) {
    Choose(-1, 0);
    Main().SpustitClick();
    Main().TheSwitch().NotePlayListFinished();
    EXPECT_EQ(TickUntilFired(200), -1);
    EXPECT_TRUE(Main().TheSwitch().IsActive());
}

TEST_F(SchedulerTest, ATargetSecondMissedByAHoldUpFiresAtOnce) {
    struct Case {
        int gapMs;
        bool firesNow;
    };
    // The last tick before the gap is at 8:00:00.400 and the target at 8:00:01. A gap of 1800 ms
    // lands on 8:00:02.200 and 59 s on 8:00:59.400, both late but still acted on; after three
    // hours the moment counts as gone and nothing fires.
    const Case cases[] = {{1800, true}, {5000, true}, {59000, true}, {3 * 3600 * 1000, false}};
    for (const Case& c : cases) {
        power.calls.clear();
        Choose(0, 0);
        clock.Set(8, 0, 0, 0);
        Main().TheSwitch().SetTarget(FromHms(8, 0, 1));
        Main().SpustitClick();
        clock.Set(8, 0, 0, 400);
        // Gives the switch a reading from before the target, against which the next tick can
        // notice the skipped second.
        Main().TheSwitch().Tick();
        clock.Advance(c.gapMs);  // the target second passes unseen
        Main().TheSwitch().Tick();
        EXPECT_EQ(power.calls.size(), c.firesNow ? 1 : 0) << c.gapMs;
        // The three-hour case leaves the switch armed, so it is stopped here.
        if (Main().TheSwitch().IsActive()) {
            Main().ZastavitClick();
        }
    }
}

// Moving the target makes the remaining time jump up from 10 s to about an hour, much as it jumps
// up when a target's second is passed unseen. The switch must tell the two apart and not fire.
TEST_F(SchedulerTest, ChangingTheTargetWhileActiveIsNotAMissedSecond) {
    Choose(0, 0);
    clock.Set(8, 0, 0, 0);
    Main().TheSwitch().SetTarget(FromHms(8, 0, 10));
    Main().SpustitClick();
    Main().TheSwitch().Tick();
    Main().TheSwitch().SetTarget(FromHms(9, 0, 10));
    clock.Advance(500);
    Main().TheSwitch().Tick();
    EXPECT_TRUE(power.calls.isEmpty());
}

// Silver marks a clock that the chosen mode does not use: a target time colours SRClock2, a
// countdown SRClock3, and playlist mode neither.
TEST_F(SchedulerTest, ModePresentationColoursAndEnablesTheClocks) {
    const QColor silver(0xC0, 0xC0, 0xC0);
    struct Case {
        int mode;
        bool panel1;
        bool panel2;
        bool clock2Silver;
        bool clock3Silver;
    };
    const Case cases[] = {
        {0, true, false, false, true},
        {1, false, true, true, false},
        {2, false, false, true, true},
    };
    for (const Case& c : cases) {
        Main().RadioGroup1->Item(c.mode)->click();
        EXPECT_EQ(Main().Panel1->isEnabled(), c.panel1) << c.mode;
        EXPECT_EQ(Main().Panel2->isEnabled(), c.panel2) << c.mode;
        EXPECT_EQ(Main().SRClock2->DigitColor() == silver, c.clock2Silver) << c.mode;
        EXPECT_EQ(Main().SRClock3->DigitColor() == silver, c.clock3Silver) << c.mode;
    }
}

// Whoever presses Spustit, the switch is set only once the system has answered the check, and
// one check is asked at a time, for the action chosen when it answers.
TEST_F(SchedulerTest, ActivationWaitsForTheSystemsAnswer) {
    // Answers are held back as callbacks in pendingChecks until the test calls them, which opens
    // the gap between the press and the arming.
    power.deferChecks = true;
    Choose(1, 0);
    Main().SpustitClick();
    Main().SpustitClick();
    EXPECT_EQ(power.checks, QStringList{"PowerOff"});
    EXPECT_FALSE(Main().TheSwitch().IsActive());
    EXPECT_FALSE(Main().Spustit->isEnabled());
    EXPECT_EQ(Main().Spustit->text(), "Aktivovat vypínač");
    EXPECT_FALSE(QFile::exists(SettingsPath()));

    Main().TheSwitch().SetAction(PowerActionOf(4));  // chosen anew meanwhile
    // This answer is for PowerOff, but Hibernate is chosen by now, so it starts a new check
    // instead of arming. The callback is taken off the list before it runs, which leaves the new
    // one first in the list.
    power.pendingChecks.takeFirst()(PowerCheck::Yes);
    EXPECT_EQ(power.checks, (QStringList{"PowerOff", "Hibernate"}));
    EXPECT_FALSE(Main().TheSwitch().IsActive());
    clock.Advance(3000);
    // Challenge arms the switch too, but it shows a message and makes the later request
    // interactive.
    power.pendingChecks.takeFirst()(PowerCheck::Challenge);
    EXPECT_TRUE(Main().TheSwitch().IsActive());
    // The countdown runs from the answer.
    EXPECT_EQ(TimeValue::TimeOfDayMs(Main().SRClock2->Value()), (12 * 3600 + 63) * 1000LL);
    EXPECT_TRUE(QFile::exists(SettingsPath()));
    EXPECT_EQ(dialogs.messages.size(), 1);

    // The password may be asked for: the request lets the system ask.
    clock.Set(12, 1, 3, 0);
    Main().TheSwitch().Tick();
    EXPECT_EQ(power.calls, QStringList{"Hibernate"});
    EXPECT_EQ(power.interactives, QList<bool>{true});
}

// The lock is taken on arming and has to be released before the request, so that the program's own
// lock does not stand in its way. The plain Yes answer leaves the request non-interactive, unlike
// Challenge.
TEST_F(SchedulerTest, TheActionIsAskedForWithNoIdleLockHeld) {
    Choose(1, 0);
    Main().TheSwitch().SetDuration(TimeValue::FromHms(0, 0, 2));
    Main().SpustitClick();
    EXPECT_EQ(power.locks, QStringList{"Je nastaven vypínač"});
    EXPECT_EQ(TickUntilFired(6), 4);
    EXPECT_EQ(power.locksAtRequests, QList<qsizetype>{0});
    EXPECT_EQ(power.interactives, QList<bool>{false});
    EXPECT_TRUE(power.locks.isEmpty());
}

TEST_F(SchedulerTest, WarningLeadAndPostponingComeFromTheSettingsClamped) {
    struct Case {
        const char* stored;
        int lead;
        int postpone;
        const char* firstWarning;
    };
    // The lead is kept within 0 to 600 s and the postponing within 1 to 120; missing or unreadable
    // values become 60 and 10. With a 300 s countdown, a lead of 600 is already reached on arming,
    // so the warning comes at once and names 300 s, while a lead of 60 sends none yet.
    const Case cases[] = {
        {"", 60, 10, ""},
        {"Varovani=0\r\nOdlozit=0\r\n", 0, 1, ""},
        {"Varovani=700\r\nOdlozit=500\r\n", 600, 120, "Za 300 s: restartovat."},
        {"Varovani=-1\r\nOdlozit=x\r\n", 0, 10, ""},
    };
    for (const Case& c : cases) {
        // The old windows go before the file is written, so that Choose makes new ones that read
        // it.
        windows.reset();
        notifications.sent.clear();
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Nastaven\xED]\r\n" + QByteArray(c.stored));
        file.close();
        Choose(1, 1);
        Main().TheSwitch().SetDuration(TimeValue::FromHms(0, 5, 0));
        Main().SpustitClick();
        EXPECT_EQ(notifications.Bodies(),
                  *c.firstWarning ? QStringList{QString::fromUtf8(c.firstWarning)} : QStringList{})
            << c.stored;
        // Activation writes the settings back, which shows the values in use after clamping, not
        // the stored text.
        const IniFile ini(SettingsPath());
        EXPECT_EQ(ini.ReadInteger("Nastaven\xED", "Varovani", -9), c.lead) << c.stored;
        EXPECT_EQ(ini.ReadInteger("Nastaven\xED", "Odlozit", -9), c.postpone) << c.stored;
        Main().ZastavitClick();
    }
}

}  // namespace
