/*
 * Turns facts about the computer and the program into short Czech texts and packs them into a
 * mailto: address. SystemReport reads the SystemInfo it is given and joins the pieces that the
 * smaller functions format; its text can then go to FeedbackMailUrl as the body of a mail. Nothing
 * is remembered between calls, so whatever depends on a locale gets it as an argument. A value
 * that cannot be named becomes a fixed word such as "není", or an empty string.
 */
#include "about/SystemReport.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/ShownText.h"
#include "platform/SystemInfo.h"
#include "scheduler/TimeValue.h"

namespace {

using Family = WindowsVersion::Family;

// Minor numbers below 10 give a Win95 name, 10 to 89 a Win98 one, 90 WinME and anything above the
// empty string. The service pack is compared exactly, so the caller trims it first.
QString Windows9xName(int minor, const QString& servicePack) {
    if (minor < 10) {
        return servicePack == QLatin1String("B") || servicePack == QLatin1String("C")
                   ? QStringLiteral("Win95OSR2")
                   : QStringLiteral("Win95");
    }
    if (minor < 90) {
        return servicePack == QLatin1String("A") ? QStringLiteral("Win98SE")
                                                 : QStringLiteral("Win98");
    }
    return minor == 90 ? QStringLiteral("WinME") : QString();
}

QString NtName(int major, int minor) {
    struct Entry {
        int major;
        int minor;  // -1: any
        const char* name;
    };
    static const Entry kEntries[] = {
        {3, 1, "WinNT31"}, {3, 5, "WinNT35"}, {3, 51, "WinNT351"}, {4, -1, "WinNT4"},
        {5, 0, "Win2000"}, {5, 1, "WinXP"},   {5, 2, "Win2003"},
    };
    // The -1 entry makes any 4.x WinNT4, while 3.5 and 3.51 stay apart because the minors 5 and 51
    // are compared as whole numbers.
    for (const Entry& e : kEntries) {
        if (e.major == major && (e.minor < 0 || e.minor == minor)) {
            return QString::fromLatin1(e.name);
        }
    }
    return QString();
}

}  // namespace

QString WindowsVersionName(const WindowsVersion& version) {
    QString name;
    if (version.family == Family::Windows9x) {
        name = Windows9xName(version.minor, version.servicePack.trimmed());
    } else if (version.family == Family::NT) {
        name = NtName(version.major, version.minor);
    }
    return name.isEmpty() ? QStringLiteral("nerozpoznáno") : name;
}

QString WindowsVersionName() {
    return WindowsVersionName(WindowsVersion{});
}

QString ColorDepthName(int bitsPerPixel, int planes) {
    // Beyond 32 bits no count can match, and the shift would overflow.
    if (bitsPerPixel < 0 || bitsPerPixel > 32 || planes < 1 || planes > 65536) {
        return QStringLiteral("není");
    }
    // Two to the power of the bits, times the planes: 2 bits in 4 planes give 16, but 15 bits in
    // one plane give 32768, which has no name below. Within the limits above the product is at
    // most 2^48 and fits 64 bits.
    const quint64 colours = (quint64(1) << bitsPerPixel) * quint64(planes);
    switch (colours) {
        case 16:
            return QStringLiteral("16 barev");
        case 256:
            return QStringLiteral("256 barev");
        case 65536:
            return QStringLiteral("16 bitů");
        case 16777216:
            return QStringLiteral("24 bitů");
        case 4294967296:
            return QStringLiteral("32 bitů");
        default:
            return QStringLiteral("není");
    }
}

QString ProductVersionText(const QString& productVersion) {
    const QStringList parts = productVersion.split(QLatin1Char('.'));
    if (parts.size() < 2) {
        return QString();
    }
    bool majorOk = false;
    bool minorOk = false;
    const uint major = parts[0].toUInt(&majorOk);
    const uint minor = parts[1].toUInt(&minorOk);
    if (!majorOk || !minorOk || major > 0xFFFF || minor > 0xFFFF) {
        return QString();
    }
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

QString MemoryText(quint64 bytes, const QLocale& locale) {
    QLocale grouped = locale;
    // Puts the separators back even when the caller's locale was set to omit them.
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    // Whole-number division, so the rest is dropped: 2,048,500,000 bytes show as 2000 units.
    return QStringLiteral("RAM:") + grouped.toString(bytes / 1024000) + QStringLiteral("MB ");
}

QString ProcessorText(quint64 ticks, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Ticks per millisecond divided by 1000 are MHz: 1,500,000,000 ticks in 500 ms give 3000.00.
    // The ticks must come from a measurement of kProcessorMeasureMs, or the figure is wrong.
    const double mhz = double(ticks) / (kProcessorMeasureMs * 1000.0);
    return QStringLiteral("CPU:") + plain.toString(mhz, 'f', 2) + QStringLiteral("MHz ");
}

QString ShortDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, QLocale::ShortFormat);
}

QString DateTimeText(const QDateTime& value, const QLocale& locale) {
    if (!value.isValid()) {
        return QString();
    }
    QString text = ShortDateText(value.date(), locale);
    const int ms = value.time().msecsSinceStartOfDay();
    if (ms != 0) {
        // The formatter takes the time as a fraction of a day: noon is 43,200,000 ms, hence 0.5.
        text += QLatin1Char(' ') + LongTimeFormat::FromLocale(locale).Format(ms / 86400000.0);
    }
    return text;
}

QString SystemReport(const SystemInfo& system, const QLocale& locale) {
    QString report = WindowsVersionName() + QLatin1Char(' ');
    report += MemoryText(system.TotalMemory(), locale);
    report += ProcessorText(system.ProcessorTicks(kProcessorMeasureMs), locale);
    const ScreenFacts screen = system.Screen();
    report += QStringLiteral("Obrazovka:%1x%2 %3 DPI:%4 ")
                  .arg(screen.width)
                  .arg(screen.height)
                  .arg(ColorDepthName(screen.bitsPerPixel, screen.planes))
                  .arg(screen.dpi);
    const QString exe = system.ExecutablePath();
    // The path is joined with + rather than put in through arg(), so a "%1" in a folder name stays
    // as it is.
    report += QStringLiteral("Cesta:") + QFileInfo(exe).absolutePath() + QLatin1Char('/');
    report += QStringLiteral(" Čas:") + DateTimeText(system.FileModified(exe), CzechLocale()) +
              QLatin1Char(' ');
    return report;
}

QUrl FeedbackMailUrl(const QString& address, const QString& program, const QString& report) {
    const QString subject = QStringLiteral("Informace o programu ") + program;
    // Encoding happens before the parts are joined, so an "&" or "?" in the report becomes %26 or
    // %3F and cannot start a new mail field. The "@" of the address is left readable.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(address, "@") +
                               "?subject=" + QUrl::toPercentEncoding(subject) +
                               "&body=" + QUrl::toPercentEncoding(report);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}
