/*
 * Compares LinuxSystemInfo with facts about the running computer read by other means, and checks
 * with a table how processor clock text becomes hertz.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "platform/SystemInfo.h"

namespace {

// Gives bytes, or 0 if the file cannot be opened.
quint64 MemTotal() {
    QFile file("/proc/meminfo");
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray first = file.readLine().simplified();  // "MemTotal: 16318436 kB"
    // simplified() has reduced the padding to single spaces, so field 1 is the number: 16318436 kB
    // gives 16710078464 bytes.
    return first.split(' ').value(1).toULongLong() * 1024;
}

TEST(RealSystemInfo, ReportsThisComputer) {
    const LinuxSystemInfo system;
    EXPECT_EQ(system.TotalMemory(), MemTotal());
    EXPECT_EQ(system.ExecutablePath(), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(system.FileModified(system.ExecutablePath()).isValid());
    // A missing file must give an invalid time, not some default date.
    EXPECT_FALSE(system.FileModified(system.ExecutablePath() + ".missing").isValid());
    const ScreenFacts screen = system.Screen();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.dpi, 0);
}

// The kernel's words are read as a number only where one in range stands.
TEST(RealSystemInfo, ProcessorClockIsReadOnlyFromANumberInRange) {
    struct Case {
        const char* text;
        quint64 hertz;
    };
    // Surrounding blanks are allowed, and 2400.000 MHz becomes 2400000000 Hz. "1e300" is a proper
    // number but too large for the result, so it gives 0 like the words do.
    const Case cases[] = {
        {" 2400.000\n", 2400000000},
        {"800", 800000000},
        {"nan", 0},
        {"inf", 0},
        {"-inf", 0},
        {"-2400", 0},
        {"1e300", 0},
        {"", 0},
        {"fast", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HertzOfMegahertz(c.text), c.hertz) << c.text;
    }
}

}  // namespace
