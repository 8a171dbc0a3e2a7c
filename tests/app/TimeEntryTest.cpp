/*
 * Checks how the user sets the time on the window's two clocks. Moving the pointer chooses hours,
 * minutes or seconds, then the left button steps that group up and the right one down, while the
 * middle button opens a dialog. The dialog starts from the clock's time and writes back to the
 * clock that belongs to the chosen mode.
 */
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "app/MainWindowFixture.h"
#include "controls/TRadioGroup.h"
#include "controls/TSRClock.h"
#include "scheduler/Switch.h"
#include "scheduler/TNastav.h"
#include "scheduler/TimeValue.h"

namespace {

using TimeValue::FromHms;

class TimeEntryTest : public MainWindowFixture {};

TEST_F(TimeEntryTest, PointerPositionChoosesTheDigitGroupToStep) {
    struct Case {
        int x;
        Qt::MouseButton button;
        const char* shows;
    };
    // The cases sit on the borders: up to 64 steps the hours, 65 to 136 the minutes, and from 137
    // the seconds.
    const Case cases[] = {
        {64, Qt::LeftButton, "13:00:00"},   {65, Qt::LeftButton, "12:01:00"},
        {136, Qt::RightButton, "11:59:00"}, {137, Qt::LeftButton, "12:00:01"},
        {201, Qt::RightButton, "11:59:59"}, {0, Qt::RightButton, "11:00:00"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so that the steps do not add up.
        Main().TheSwitch().SetTarget(clock.today + FromHms(12, 0, 0));
        Main().SRClock2MouseMove(c.x);
        Main().SRClock2MouseDown(c.button);
        EXPECT_EQ(Main().SRClock2->Text(), c.shows) << c.x;
    }
}

TEST_F(TimeEntryTest, PositionsOffTheClockKeepTheGroupAndEachClockHasItsOwn) {
    Main().SRClock3MouseMove(150);
    // Neither position lies on the clock, so the seconds chosen at 150 stay chosen and one minute
    // steps down to 59 seconds.
    Main().SRClock3MouseMove(-5);
    Main().SRClock3MouseMove(250);
    Main().TheSwitch().SetDuration(FromHms(0, 1, 0));
    Main().SRClock3MouseDown(Qt::RightButton);
    EXPECT_EQ(Main().SRClock3->Text(), "00:00:59");
    Main().TheSwitch().SetTarget(FromHms(0, 1, 0));
    Main().SRClock2MouseDown(Qt::LeftButton);  // still hours on this clock
    EXPECT_EQ(Main().SRClock2->Text(), "01:01:00");
}

TEST_F(TimeEntryTest, SteppingWrapsPastMidnightInTheDisplay) {
    struct Case {
        double start;
        int x;
        Qt::MouseButton button;
        const char* shows;
    };
    // Values are days with the time as a fraction, so a step may cross into another day and only
    // the time of day is shown. In the last case 30 seconds less one minute is minus 30 seconds,
    // shown without its sign.
    const Case cases[] = {
        {FromHms(23, 15, 0), 10, Qt::LeftButton, "00:15:00"},
        {46000 + FromHms(0, 10, 0), 10, Qt::RightButton, "23:10:00"},
        // Below zero the clock shows the time of day of the amount.
        {FromHms(0, 0, 30), 100, Qt::RightButton, "00:00:30"},
    };
    for (const Case& c : cases) {
        Main().TheSwitch().SetTarget(c.start);
        Main().SRClock2MouseMove(c.x);
        Main().SRClock2MouseDown(c.button);
        EXPECT_EQ(Main().SRClock2->Text(), c.shows);
    }
}

TEST_F(TimeEntryTest, MiddleButtonOpensTheDialogWithTheClocksTime) {
    // The dialog writes to the clock of the chosen mode, and mode 0 is the one for the clock
    // clicked here.
    Main().TheSwitch().SetMode(SwitchModeOf(0));
    Main().TheSwitch().SetTarget(clock.today + FromHms(22, 30, 5));
    TNastav* nastav = windows->nastav;
    int seen[3] = {-1, -1, -1};
    // Queued before the click, because the click does not return until the dialog is closed.
    QTimer::singleShot(0, nastav, [&] {
        seen[0] = nastav->Hodiny->currentIndex();
        seen[1] = nastav->Minuty->currentIndex();
        seen[2] = nastav->Sekundy->currentIndex();
        nastav->Sekundy->setCurrentIndex(7);
        nastav->BitBtn1Click();
    });
    Main().SRClock2MouseDown(Qt::MiddleButton);
    EXPECT_EQ(seen[0], 22);
    EXPECT_EQ(seen[1], 30);
    EXPECT_EQ(seen[2], 5);
    // Only the seconds were changed, and the value that comes back no longer holds the date.
    EXPECT_DOUBLE_EQ(Main().SRClock2->Value(), FromHms(22, 30, 7));
}

TEST_F(TimeEntryTest, DialogSetsTheClockOfTheChosenModeOnly) {
    struct Case {
        int mode;
        bool sets2;
        bool sets3;
    };
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    for (const Case& c : cases) {
        Main().TheSwitch().SetMode(SwitchModeOf(c.mode));
        // Neither clock may already hold 01:02:03, or an untouched one would pass for set.
        Main().TheSwitch().SetTarget(1.5);
        Main().TheSwitch().SetDuration(1.5);
        windows->nastav->SetTime({1, 2, 3});
        windows->nastav->BitBtn1Click();
        EXPECT_EQ(Main().SRClock2->Value() == FromHms(1, 2, 3), c.sets2) << c.mode;
        EXPECT_EQ(Main().SRClock3->Value() == FromHms(1, 2, 3), c.sets3) << c.mode;
    }
}

TEST_F(TimeEntryTest, DialogOpensAtTheSamePlaceEachTime) {
    Main().move(300, 200);
    Main().show();
    TNastav* nastav = windows->nastav;
    // Taken before the window is moved, since the dialog is centred on where the window stood at
    // first.
    const QPoint mainCentre = Main().frameGeometry().center();
    QPoint shown[2];
    for (QPoint& place : shown) {
        QTimer::singleShot(0, nastav, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(nastav));
            place = nastav->pos();
            nastav->reject();
        });
        Main().SRClock2MouseDown(Qt::MiddleButton);
        Main().move(500, 400);  // the dialog keeps its own place
    }
    EXPECT_EQ(shown[0], shown[1]);
    // While open, the dialog stands 130 pixels left of the place it goes back to on closing.
    // Without that return each opening would drift further left.
    EXPECT_EQ(windows->nastav->pos(), shown[0] + QPoint(130, 0));
    const QRect centred(QPoint(), windows->nastav->size());
    EXPECT_EQ(shown[0] + QPoint(130, 0), mainCentre - centred.center());
}

}  // namespace
