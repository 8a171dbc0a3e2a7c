/*
 * Gives tests a SystemInfo with fixed answers, which a test can change through the public fields.
 */
#pragma once

#include <QList>
#include <QUrl>

#include "platform/SystemInfo.h"
#include "support/Fakes.h"

// A computer with fixed facts.
class FakeSystemInfo : public SystemInfo {
  public:
    quint64 TotalMemory() const override { return memory; }
    // Returns at once without measuring; the interval asked for is kept in measuredMs, which is
    // mutable because this method is const.
    quint64 ProcessorTicks(int ms) const override {
        measuredMs = ms;
        return ticks;
    }
    ScreenFacts Screen() const override { return screen; }
    QString ExecutablePath() const override { return executable; }
    QDateTime FileModified(const QString& path) const override {
        // Another path than the executable's gets an invalid date.
        return path == executable ? modified : QDateTime();
    }

    quint64 memory = 536870912;
    quint64 ticks = 1200000000;
    ScreenFacts screen{.width = 1280, .height = 1000, .bitsPerPixel = 32, .planes = 1, .dpi = 96};
    QString executable = QStringLiteral("/opt/a&b #c/somnivo");
    QDateTime modified{QDate(2024, 3, 5), QTime(7, 8, 9)};
    mutable int measuredMs = 0;
};
