#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "platform/SystemInfo.h"

namespace {

quint64 MemTotal() {
    QFile file("/proc/meminfo");
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray first = file.readLine().simplified();  // "MemTotal: 16318436 kB"
    return first.split(' ').value(1).toULongLong() * 1024;
}

TEST(RealSystemInfo, ReportsThisComputer) {
    const LinuxSystemInfo system;
    EXPECT_EQ(system.TotalMemory(), MemTotal());
    EXPECT_EQ(system.ExecutablePath(), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(system.FileModified(system.ExecutablePath()).isValid());
    EXPECT_FALSE(system.FileModified(system.ExecutablePath() + ".missing").isValid());
    const ScreenFacts screen = system.Screen();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.dpi, 0);
}

}  // namespace
