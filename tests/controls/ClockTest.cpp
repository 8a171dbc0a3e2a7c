#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include "controls/TSRClock.h"
#include "scheduler/TimeValue.h"
#include "support/Fakes.h"
#include "support/PaintCounter.h"

namespace {

// An analogue clock of the main window's size, shown, and the fake time of day it reads.
struct ShownAnalog {
    ShownAnalog(int hour, int minute, int second) {
        clock.Set(hour, minute, second);
        analog.resize(97, 89);
        analog.show();
    }
    FakeClock clock;
    TSRClock analog{TSRClock::Kind::Analog, clock};
};

// An analogue clock at noon in a group box of the given size, at its place on the main window.
struct AnalogInBox {
    explicit AnalogInBox(QSize boxSize) {
        clock.Set(12, 0, 0);
        box.resize(boxSize);
        analog->setGeometry(8, 16, 97, 89);
    }
    FakeClock clock;
    QGroupBox box{QStringLiteral("Čas")};
    TSRClock* analog = new TSRClock(TSRClock::Kind::Analog, clock, &box);
};

// What the screen holds of an analogue clock is the clock drawn whole at the clock's time.
void ExpectShowsTheClockDrawnWhole(TSRClock& analog, const Clock& clock) {
    TSRClock whole(TSRClock::Kind::Analog, clock);
    whole.resize(analog.size());
    const QImage onScreen =
        analog.screen()->grabWindow(analog.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = whole.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), expected.size());
    EXPECT_EQ(onScreen, expected);
}

// The digital clock is set every second while the switch counts; it is drawn again only when
// one of its digits changes, and then only those digits.
TEST(Clock, DigitalDrawsAgainOnlyTheDigitsThatChange) {
    FakeClock clock;
    TSRClock digital(TSRClock::Kind::Digital, clock);
    digital.resize(201, 41);
    digital.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&digital));
    PaintCounter counter(digital);
    struct Case {
        double value;
        int cells;  // drawn again; 0: not drawn at all
    };
    const double noon = TimeValue::FromHms(12, 0, 0);
    // The fake clock, and so the new clock's value, stands at noon.
    const Case cases[] = {
        {noon + 1.0 * TimeValue::kSecond, 1},
        {noon + 1.4 * TimeValue::kSecond, 0},
        {noon + 2.0 * TimeValue::kSecond, 1},
        {noon + 2.0 * TimeValue::kSecond, 0},
        {noon + TimeValue::kHour + 2.0 * TimeValue::kSecond, 1},  // 13:00:02
        {TimeValue::FromHms(12, 59, 59), 5},
    };
    const double cellArea = 201.0 / 8 * 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const int before = counter.paints;
        digital.SetValue(c.value);
        QTest::qWait(50);
        EXPECT_EQ(counter.paints > before, c.cells > 0) << digital.Text().toStdString();
        if (c.cells > 0) {
            EXPECT_NEAR(AreaOf(counter.drawn) / cellArea, c.cells, 0.15 * c.cells);
        }
    }
}

// The analogue clock follows the window's tick: its hands are drawn again once a
// second, and not at all while it is hidden.
TEST(Clock, AnalogIsDrawnOncePerSecondAndOnlyWhileShown) {
    FakeClock clock;
    clock.Set(12, 0, 0);
    TSRClock analog(TSRClock::Kind::Analog, clock);
    analog.resize(97, 89);
    PaintCounter counter(analog);
    analog.Renew();
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, 0) << "hidden";
    analog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&analog));
    analog.Renew();
    QTest::qWait(20);
    struct Case {
        int advanceMs;
        bool drawn;
    };
    const Case cases[] = {{500, false}, {500, true}, {400, false},
                          {100, false}, {500, true}, {1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advanceMs);
        const int before = counter.paints;
        clock.Advance(c.advanceMs);
        analog.Renew();
        QTest::qWait(20);
        EXPECT_EQ(counter.paints > before, c.drawn);
    }
    analog.hide();
    const int before = counter.paints;
    clock.Advance(1000);
    analog.Renew();
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, before);
}

// While the window's drawing is held, as it is while nobody can see the window, the analogue
// clock draws nothing; let go, it shows the time it is drawn at, not the last second it was told.
TEST(Clock, AnalogHeldShowsTheTimeItIsDrawnAt) {
    ShownAnalog shown(12, 0, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.analog));
    auto& [clock, analog] = shown;
    analog.Renew();
    QTest::qWait(20);
    PaintCounter counter(analog);
    analog.setUpdatesEnabled(false);
    clock.Advance(5000);
    analog.Renew();
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, 0) << "held";
    clock.Advance(3000);
    analog.setUpdatesEnabled(true);
    QTest::qWait(20);
    ExpectShowsTheClockDrawnWhole(analog, clock);
}

// Inside a group box, as on the main window, the analogue clock covers its rectangle itself:
// each second draws the clock alone, never the group box beneath it again, and the corners
// beside the dial look as the group box would without the clock.
TEST(Clock, AnalogStandsOnItsParentWithoutDrawingItAgain) {
    AnalogInBox inBox({115, 121});
    auto& [clock, box, analog] = inBox;
    analog->hide();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage bare = box.grab().toImage();
    analog->show();
    QTest::qWait(50);  // the first drawing
    PaintCounter boxPaints(box);
    PaintCounter clockPaints(*analog);
    for (int second = 0; second < 3; ++second) {
        clock.Advance(1000);
        analog->Renew();
        QTest::qWait(20);
    }
    EXPECT_GE(clockPaints.paints, 3);
    EXPECT_EQ(boxPaints.paints, 0);
    const QImage drawn = box.grab().toImage();
    const QRect place = analog->geometry();
    for (const QPoint corner : {place.topLeft(), place.topRight(), place.bottomLeft(),
                                place.bottomRight(), place.topLeft() + QPoint(3, 3)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y()).toStdString());
        EXPECT_EQ(drawn.pixel(corner), bare.pixel(corner));
    }
    EXPECT_NE(drawn, bare) << "the clock drew nothing";
}

// Each second draws again only where the second hand was and is; what the screen then holds is
// the clock as drawn whole at that time, across a minute's turn too.
TEST(Clock, AnalogDrawnBySecondsEqualsTheClockDrawnWhole) {
    ShownAnalog shown(12, 0, 40);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.analog));
    auto& [clock, analog] = shown;
    PaintCounter counter(analog);
    for (int second = 0; second < 30; ++second) {
        clock.Advance(1000);
        analog.Renew();
        QTest::qWait(10);
        if (second == 5) {
            EXPECT_LT(AreaOf(counter.drawn), 97 * 89 / 2) << "within the minute";
        }
    }
    ExpectShowsTheClockDrawnWhole(analog, clock);
}

// Moved within its group box, the analogue clock stands on what lies beneath its new place.
TEST(Clock, AnalogMovedStandsOnItsNewPlace) {
    AnalogInBox inBox({140, 140});
    auto& [clock, box, analog] = inBox;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::qWait(50);
    analog->move(30, 40);
    clock.Advance(1000);
    analog->Renew();
    QTest::qWait(50);
    const QImage onScreen =
        box.screen()->grabWindow(box.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), whole.size());
    EXPECT_EQ(onScreen, whole);
}

}  // namespace
