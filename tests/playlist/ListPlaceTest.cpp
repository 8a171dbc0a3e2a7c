/*
 * Checks where the list window is placed next to the main window, as plain arithmetic on
 * rectangles without any real window. The list goes to the right edge of its owner when it fits
 * there, otherwise to the left, and is then kept within the screen.
 */
#include <gtest/gtest.h>

#include "playlist/ListPlace.h"

namespace {

// The main window 365 wide and 458 high, the list 276 by 417, on a 1280 × 1024 screen unless a
// case says otherwise.
TEST(ListPlace, BesideTheMainWindowAndOnTheScreen) {
    struct Case {
        const char* what;
        // The four numbers are left, top, height and width, with the height before the width. In
        // the first case the list starts at 100 + 365 = 465. At left 639 it starts at 1004 and
        // ends exactly at 1280, which still fits. Low on the screen its top becomes 1024 - 417 =
        // 607.
        WindowPlace owner;
        QRect screen;
        int left;
        int top;
    };
    const QRect screen(0, 0, 1280, 1024);
    const Case cases[] = {
        {"room on the right", {100, 100, 458, 365}, screen, 465, 100},
        {"room on the left only", {900, 50, 458, 365}, screen, 624, 50},
        {"just room on the right", {639, 0, 458, 365}, screen, 1004, 0},
        {"no room on either side, more on the right",
         {150, 0, 458, 900},
         QRect(0, 0, 1280, 1024),
         1004,
         0},
        {"no room on either side, more on the left",
         {300, 0, 458, 900},
         QRect(0, 0, 1300, 1024),
         24,
         0},
        {"low on the screen", {100, 900, 458, 365}, screen, 465, 607},
        {"a second screen", {1400, 100, 458, 365}, QRect(1280, 0, 1024, 768), 1765, 100},
        {"a screen of its own size", {0, 0, 458, 365}, QRect(0, 0, 276, 417), 0, 0},
    };
    // The list's own position plays no part in the expected results; its size must come back
    // unchanged.
    const WindowPlace list{0, 0, 417, 276};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace place = PlaceBeside(c.owner, list, c.screen);
        EXPECT_EQ(place.left, c.left);
        EXPECT_EQ(place.top, c.top);
        EXPECT_EQ(place.width, 276);
        EXPECT_EQ(place.height, 417);
    }
}

}  // namespace
