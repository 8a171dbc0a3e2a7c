#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// What the screen the program runs on looks like.
struct ScreenFacts {
    int width = 0;  // the work area, in pixels
    int height = 0;
    int bitsPerPixel = 0;
    int planes = 1;
    int dpi = 0;  // logical pixels per inch
};

// Facts about the computer for the About window's report.
class SystemInfo {
  public:
    virtual ~SystemInfo() = default;

    // Total physical memory in bytes.
    virtual quint64 TotalMemory() const = 0;
    // How far the processor's time-stamp counter advances while the thread sleeps `ms`
    // milliseconds, at the priority the program has. Where the processor has no such counter,
    // the kernel's reported frequency over the same time; 0 when neither is known. Blocks.
    virtual quint64 ProcessorTicks(int ms) const = 0;
    virtual ScreenFacts Screen() const = 0;
    // The running program's file.
    virtual QString ExecutablePath() const = 0;
    // Last modification of a file, in local time; invalid when it cannot be read.
    virtual QDateTime FileModified(const QString& path) const = 0;
};

// A processor's clock given in megahertz as the kernel writes it ("2400.000"), in hertz; 0 for
// what is not a number in range.
quint64 HertzOfMegahertz(const QByteArray& text);

// The real facts: sysinfo, /proc, the time-stamp counter, QScreen and the file system.
class LinuxSystemInfo : public SystemInfo {
  public:
    quint64 TotalMemory() const override;
    quint64 ProcessorTicks(int ms) const override;
    ScreenFacts Screen() const override;
    QString ExecutablePath() const override;
    QDateTime FileModified(const QString& path) const override;
};
