#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QUrl>
#include <QtGlobal>

class SystemInfo;

// A Windows version as the report names it.
struct WindowsVersion {
    enum class Family { Windows9x, NT, Other };
    Family family = Family::Other;
    int major = 0;
    int minor = 0;
    QString servicePack;
};

// "Win95" ... "Win2003" by the version's family, numbers and service-pack text (blanks around
// it do not count); "nerozpoznáno" for anything else.
QString WindowsVersionName(const WindowsVersion& version);
// The running system's name: no Windows line here, so "nerozpoznáno".
QString WindowsVersionName();

// "16 barev", "256 barev", "16 bitů", "24 bitů" or "32 bitů" by the number of colours that the
// bits per pixel and colour planes give; "není" for any other number.
QString ColorDepthName(int bitsPerPixel, int planes = 1);

// "major.minor" of a version "major.minor.release.build" whose numbers fit 16 bits each; empty
// when the text holds no such version.
QString ProductVersionText(const QString& productVersion);

// "RAM:", the memory in units of 1,024,000 bytes with the locale's thousands separator, "MB ".
QString MemoryText(quint64 bytes, const QLocale& locale);

// The time-stamp counter's advance over the report's measuring time of 500 ms as
// "CPU:<MHz with two decimals>MHz ", with the locale's decimal separator.
QString ProcessorText(quint64 ticks, const QLocale& locale);
constexpr int kProcessorMeasureMs = 500;

// The date in the locale's short date format.
QString ShortDateText(const QDate& date, const QLocale& locale);
// The short date, then a space and the long time unless the time is exactly midnight.
QString DateTimeText(const QDateTime& value, const QLocale& locale);

// The one-line description of the computer sent with the feedback mail, its numbers in the forms
// of `locale` and the executable's date and time in the Czech ones. Measures the processor,
// which takes a little over half a second.
QString SystemReport(const SystemInfo& system, const QLocale& locale);

// The feedback mail: to `address`, subject "Informace o programu " and `program`, the report as
// its body. Subject and body are percent-encoded, so that every character of the report reaches
// the mail program as it is.
QUrl FeedbackMailUrl(const QString& address, const QString& program, const QString& report);
