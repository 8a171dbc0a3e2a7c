/*
 * Reads memory, processor, screen and file facts afresh on each call and keeps nothing between
 * calls. Memory size and processor speed each fall back on text files of the kernel, read by the
 * helpers in the unnamed namespace, and come back as 0 when those do not help either.
 * HertzOfMegahertz() serves one of these helpers and is open to other callers too.
 */
#include "platform/SystemInfo.h"

#include <sys/sysinfo.h>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define SOMNIVO_HAS_RDTSC 1
#endif

namespace {

// "MemTotal: 16318436 kB" from /proc/meminfo; 0 when it is not there.
quint64 MemTotalFromProc() {
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // A blank line would still hold its newline, so an empty array means the end of the file or a
    // read error.
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        if (line.startsWith("MemTotal:")) {
            // Skips the nine characters of "MemTotal:". The sample line above leaves "16318436"
            // and "kB", and 16318436 * 1024 gives 16710078464 bytes.
            const QList<QByteArray> parts = line.mid(9).simplified().split(' ');
            return parts.value(0).toULongLong() * 1024;
        }
    }
    return 0;
}

bool HasTimeStampCounter() {
#ifdef SOMNIVO_HAS_RDTSC
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // CPUID leaf 1 reports the time-stamp counter in bit 4 of EDX; __get_cpuid() returns 0 when
    // the processor lacks that leaf.
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & (1u << 4)) != 0;
#else
    return false;
#endif
}

quint64 ReadTimeStampCounter() {
#ifdef SOMNIVO_HAS_RDTSC
    return __rdtsc();
#else
    return 0;
#endif
}

// The kernel's idea of the processor's clock in hertz: cpufreq's maximum, else "cpu MHz" of
// /proc/cpuinfo; 0 when neither says.
quint64 KernelFrequency() {
    QFile maxFreq(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (maxFreq.open(QIODevice::ReadOnly)) {
        // The file holds kilohertz. Text that is not a number converts to 0 and so moves on to
        // /proc/cpuinfo.
        const quint64 khz = maxFreq.readAll().trimmed().toULongLong();
        if (khz > 0) {
            return khz * 1000;
        }
    }
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (QByteArray line = cpuinfo.readLine(); !line.isEmpty(); line = cpuinfo.readLine()) {
        if (line.startsWith("cpu MHz")) {
            return HertzOfMegahertz(line.mid(line.indexOf(':') + 1));
        }
    }
    return 0;
}

}  // namespace

quint64 LinuxSystemInfo::TotalMemory() const {
    struct sysinfo info {};
    if (::sysinfo(&info) == 0 && info.totalram > 0) {
        // totalram counts blocks of mem_unit bytes; both are widened first so that the product is
        // not cut to 32 bits where long is that short.
        return quint64(info.totalram) * quint64(info.mem_unit == 0 ? 1 : info.mem_unit);
    }
    return MemTotalFromProc();
}

quint64 LinuxSystemInfo::ProcessorTicks(int ms) const {
    if (!HasTimeStampCounter()) {
        // Multiplying before dividing keeps the fraction of a second: 2400000000 Hz over 500 ms
        // gives 1200000000.
        return KernelFrequency() * quint64(ms) / 1000;
    }
    // A short sleep first, so that the measured one starts at the beginning of a time slice.
    QThread::msleep(10);
    const quint64 start = ReadTimeStampCounter();
    QThread::msleep(ms);
    return ReadTimeStampCounter() - start;
}

quint64 HertzOfMegahertz(const QByteArray& text) {
    bool ok = false;
    const double hertz = text.trimmed().toDouble(&ok) * 1e6;
    // NaN, infinity or a value beyond the counter's range would round to nothing defined.
    if (!ok || !std::isfinite(hertz) || hertz < 0 || hertz > 1e18) {
        return 0;
    }
    return static_cast<quint64>(std::llround(hertz));
}

ScreenFacts LinuxSystemInfo::Screen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    const QRect area = screen->availableGeometry();
    return ScreenFacts{
        .width = area.width(),
        .height = area.height(),
        .bitsPerPixel = screen->depth(),
        .planes = 1,
        .dpi = static_cast<int>(std::lround(screen->logicalDotsPerInch())),
    };
}

QString LinuxSystemInfo::ExecutablePath() const {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QDateTime LinuxSystemInfo::FileModified(const QString& path) const {
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}
