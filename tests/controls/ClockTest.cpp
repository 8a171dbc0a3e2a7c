#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include "controls/TSRClock.h"
#include "scheduler/TimeValue.h"
#include "support/Fakes.h"

namespace {

// Counts the paint events of a widget, and keeps what the last one drew.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            drawn = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    int paints = 0;
    QRegion drawn;
};

// The area of a region, in pixels.
int AreaOf(const QRegion& region) {
    int area = 0;
    for (const QRect& rect : region) {
        area += rect.width() * rect.height();
    }
    return area;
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

}  // namespace
