/*
 * Feeds KeepOnDesktop stored window places and compares the result as text, so a failure prints
 * readable numbers.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/WindowPlace.h"

namespace {

std::string Text(const WindowPlace& p) {
    return std::to_string(p.left) + "," + std::to_string(p.top) + " " + std::to_string(p.width) +
           "x" + std::to_string(p.height);
}

}  // namespace

TEST(WindowPlace, StoredPlacesAreKeptOnTheDesktop) {
    struct Case {
        WindowPlace stored;  // left, top, height, width
        WindowPlace kept;
    };
    // A size larger than the desktop shrinks to it, then the window moves until it fits: left 700
    // with width 276 becomes 800 - 276 = 524, and top 500 with height 417 becomes 183. Negative
    // sizes come back unchanged, with the position held at the desktop's far edge.
    const Case cases[] = {
        {{100, 100, 458, 365}, {100, 100, 458, 365}},
        {{0, 0, 600, 800}, {0, 0, 600, 800}},
        {{100, INT_MAX, -1, 276}, {100, 600, -1, 276}},
        {{100, 100, 417, 99999999}, {0, 100, 417, 800}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 600, 800}},
        {{INT_MAX, 590, 50, INT_MIN}, {800, 550, 50, INT_MIN}},
        {{-5, -5, 137, 267}, {0, 0, 137, 267}},
        {{700, 500, 417, 276}, {524, 183, 417, 276}},
    };
    const QRect desktop(0, 0, 800, 600);
    for (const Case& c : cases) {
        EXPECT_EQ(Text(KeepOnDesktop(c.stored, desktop)), Text(c.kept)) << Text(c.stored);
    }
    // A desktop of two screens, the left one at negative coordinates.
    EXPECT_EQ(Text(KeepOnDesktop({-3000, 10, 300, 400}, QRect(-1920, 0, 3840, 1080))),
              Text({-1920, 10, 300, 400}));
}
