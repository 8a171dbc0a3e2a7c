#include <gtest/gtest.h>

#include <QTest>

#include "controls/TSmoothBar.h"
#include "support/PaintCounter.h"

namespace {

// The player sets the bar every second: it is drawn with the rest of the window, never at once,
// and only when its fill has moved by a pixel.
TEST(SmoothBar, IsDrawnLaterAndOnlyWhenItsFillMoves) {
    TSmoothBar bar;
    bar.setTextVisible(false);
    bar.resize(300, 12);
    bar.setRange(0, 298000);  // a pixel of fill a second
    bar.setValue(0);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QTest::qWait(50);  // the first drawing
    PaintCounter counter(bar);
    struct Case {
        int value;
        bool drawn;
    };
    const Case cases[] = {{0, false},     {500, false}, {999, false},   {1000, true},
                          {1999, false},  {2000, true}, {150000, true}, {150400, false},
                          {298000, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const int before = counter.paints;
        bar.SetValue(c.value);
        EXPECT_EQ(bar.value(), c.value);
        EXPECT_EQ(counter.paints, before) << "drawn at once";
        QTest::qWait(20);
        EXPECT_EQ(counter.paints > before, c.drawn);
    }
}

}  // namespace
