#include <gtest/gtest.h>

#include <QTest>

#include "controls/TSmoothBar.h"
#include "support/PaintCounter.h"

namespace {

// The player sets the bar every second: it is drawn with the rest of the window, never at once.
TEST(SmoothBar, IsDrawnWithTheRestOfTheWindow) {
    TSmoothBar bar;
    bar.setTextVisible(false);
    bar.resize(300, 12);
    bar.setRange(0, 298000);  // a pixel of fill a second
    bar.setValue(0);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QTest::qWait(50);  // the first drawing
    PaintCounter counter(bar);
    for (const int value : {500, 1000, 2000, 150000, 298000, 0}) {
        SCOPED_TRACE(value);
        const int before = counter.paints;
        bar.SetValue(value);
        EXPECT_EQ(bar.value(), value);
        EXPECT_EQ(counter.paints, before) << "drawn at once";
        EXPECT_TRUE(bar.updatesEnabled());
        QTest::qWait(20);
        EXPECT_GT(counter.paints, before);
    }
}

}  // namespace
