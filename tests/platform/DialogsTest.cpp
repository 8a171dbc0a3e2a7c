#include <gtest/gtest.h>

#include "platform/Dialogs.h"

TEST(ErrorReportText, AddsFullStopOnlyWhenMissing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Unable to write to /x.ini", "Unable to write to /x.ini."},
        {"List index out of bounds (5).", "List index out of bounds (5)."},
        {"", "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReportText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
    }
}
