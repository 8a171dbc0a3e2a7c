/*
 * Pins down the text of the system report, the lookup of its names and version strings, and the
 * mail link that carries such a report as its body. The report tests set figures on a
 * FakeSystemInfo, pass it with a locale to SystemReport and compare the resulting string, so the
 * outcome does not hang on the machine running them. The lookup tests feed tables of raw values
 * straight to their functions, with edge values beside the ordinary ones. The mail test encodes a
 * report full of URL delimiters and decodes it again to show that nothing is lost.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "about/SystemReport.h"
#include "support/Fakes.h"

namespace {

const QLocale kCzech(QLocale::Czech, QLocale::Czechia);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QString kNbsp(QChar(0x00A0));  // the Czech thousands separator

TEST(SystemReport, ItemsInOrderEachEndingInOneSpace) {
    FakeSystemInfo system;
    // The fake is left untouched here, so this text rests on its default values; changing a
    // default in the fake means changing this string too.
    EXPECT_EQ(SystemReport(system, kCzech),
              "nerozpoznáno RAM:524MB CPU:2400,00MHz Obrazovka:1280x1000 32 bitů DPI:96 "
              "Cesta:/opt/a&b #c/ Čas:05.03.24 7:08:09 ");
    // The processor is measured over half a second, so the ticks are doubled to get a rate:
    // 1200000000 ticks in 500 ms make 2400 MHz.
    EXPECT_EQ(system.measuredMs, 500);
}

TEST(SystemReport, FiguresFollowTheLocale) {
    struct Case {
        const char* name;
        quint64 memory;
        quint64 ticks;
        QLocale locale;
        QString memoryText;
        QString processorText;
    };
    // Memory is divided by 1024 and then by 1000, with the fraction dropped: 536870912 bytes give
    // 524288 and then 524MB, not 512. The larger rows need 64-bit arithmetic: 4294967296 ticks
    // doubled are 8589934592 per second, shown as 8589,93MHz.
    const Case cases[] = {
        {"half a gigabyte", 536870912, 1200000000, kCzech, "RAM:524MB ", "CPU:2400,00MHz "},
        {"four gigabytes", 4294967295, 1200000000, kCzech, "RAM:4" + kNbsp + "194MB ",
         "CPU:2400,00MHz "},
        {"English separators", 4294967295, 1200000000, kEnglish, "RAM:4,194MB ", "CPU:2400.00MHz "},
        {"beyond four gigabytes", 17179869184ull, 1733000000, kCzech, "RAM:16" + kNbsp + "777MB ",
         "CPU:3466,00MHz "},
        {"beyond 32 bits of ticks", 1024000, 4294967296ull, kCzech, "RAM:1MB ", "CPU:8589,93MHz "},
        {"nothing known", 0, 0, kCzech, "RAM:0MB ", "CPU:0,00MHz "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemInfo system;
        system.memory = c.memory;
        system.ticks = c.ticks;
        const QString report = SystemReport(system, c.locale);
        // The leading space and the following label fix both ends of the two items, so a stray
        // digit, a missing space or a second one fails the check.
        EXPECT_TRUE(report.contains(" " + c.memoryText + c.processorText + "Obrazovka:"))
            << report.toStdString();
    }
}

// The date and time stand in a Czech sentence, so they are Czech whatever the language.
TEST(SystemReport, ExecutableTimeAtMidnightOrUnknown) {
    for (const QLocale& locale : {kCzech, kEnglish, QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        FakeSystemInfo system;
        EXPECT_TRUE(SystemReport(system, locale).endsWith(" Čas:05.03.24 7:08:09 "));
        // A time of exactly midnight is left out together with its separating space, and an
        // invalid date leaves the label alone; both still end in the single space that closes an
        // item.
        system.modified = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
        EXPECT_TRUE(SystemReport(system, locale).endsWith(" Čas:31.12.24 "));
        system.modified = QDateTime();
        EXPECT_TRUE(SystemReport(system, locale).endsWith(" Čas: "));
    }
}

TEST(SystemReport, ColorDepthNames) {
    struct Case {
        int bits;
        int planes;
        const char* name;
    };
    // Bits and planes are not simply multiplied: 8 bits in one plane mean 256 colours, while 2
    // bits in 4 planes and 1 bit in 8 planes, also eight bits in total, count as 16 colours.
    const Case cases[] = {
        {4, 1, "16 barev"}, {8, 1, "256 barev"}, {16, 1, "16 bitů"}, {24, 1, "24 bitů"},
        {32, 1, "32 bitů"}, {15, 1, "není"},     {1, 1, "není"},     {2, 4, "16 barev"},
        {1, 8, "16 barev"}, {1, 3, "není"},      {33, 1, "není"},    {64, 1, "není"},
        {-1, 1, "není"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorDepthName(c.bits, c.planes), QString::fromUtf8(c.name))
            << c.bits << " bits, " << c.planes << " planes";
    }
}

TEST(SystemReport, WindowsVersionNames) {
    using F = WindowsVersion::Family;
    struct Case {
        WindowsVersion version;
        const char* name;
    };
    // In the 9x family the service pack letter is trimmed but case-sensitive: " B " selects OSR2,
    // "b" does not. Minor versions there work as ranges, so 4.3 is still Win95 and 4.89 still
    // Win98, whereas an NT version beyond the known ones, such as 6.0, gets the fallback name.
    const Case cases[] = {
        {{F::Windows9x, 4, 0, ""}, "Win95"},
        {{F::Windows9x, 4, 0, " B "}, "Win95OSR2"},
        {{F::Windows9x, 4, 3, "C"}, "Win95OSR2"},
        {{F::Windows9x, 4, 0, "b"}, "Win95"},
        {{F::Windows9x, 4, 10, " A "}, "Win98SE"},
        {{F::Windows9x, 4, 10, ""}, "Win98"},
        {{F::Windows9x, 4, 89, "A"}, "Win98SE"},
        {{F::Windows9x, 4, 90, "A"}, "WinME"},
        {{F::Windows9x, 4, 91, ""}, "nerozpoznáno"},
        {{F::NT, 3, 1, ""}, "WinNT31"},
        {{F::NT, 3, 5, ""}, "WinNT35"},
        {{F::NT, 3, 51, ""}, "WinNT351"},
        {{F::NT, 4, 0, "Service Pack 6"}, "WinNT4"},
        {{F::NT, 5, 0, ""}, "Win2000"},
        {{F::NT, 5, 1, ""}, "WinXP"},
        {{F::NT, 5, 2, ""}, "Win2003"},
        {{F::NT, 6, 0, ""}, "nerozpoznáno"},
        {{F::NT, 10, 0, ""}, "nerozpoznáno"},
        {{F::Other, 5, 1, ""}, "nerozpoznáno"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsVersionName(c.version), QString::fromUtf8(c.name))
            << c.version.major << "." << c.version.minor << " '"
            << c.version.servicePack.toStdString() << "'";
    }
    EXPECT_EQ(WindowsVersionName(), "nerozpoznáno");
}

TEST(SystemReport, ProductVersionIsMajorDotMinor) {
    // Two numeric parts are required and further ones are dropped. The row pair 65535 and 65536
    // marks the upper limit of a part; beyond it the result is empty, as for text or a negative
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"2.0.0.0", "2.0"},
        {"10.25.3.1", "10.25"},
        {"65535.1", "65535.1"},
        {"65536.0.0.0", ""},
        {"2", ""},
        {"", ""},
        {"a.b.c.d", ""},
        {"-1.0.0.0", ""},
    };
    for (const auto& [version, text] : cases) {
        EXPECT_EQ(ProductVersionText(version), text) << version;
    }
    // Ties the test to the version being built: a new major or minor number must be entered here
    // as well.
    EXPECT_EQ(ProductVersionText(SOMNIVO_VERSION), "2.0");
}

// Whatever the report holds, the mail program gets it whole as the body.
TEST(FeedbackMail, SubjectAndBodyArePercentEncoded) {
    const QString report =
        "nerozpoznáno RAM:4 194MB Cesta:/home/a&b #1/ 50%+1?=x Čas:05.03.24 7:08:09 ";
    const QUrl url = FeedbackMailUrl("autori@somnivo.example", "Somnivo verze 2.0", report);
    ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "autori@somnivo.example");
    EXPECT_FALSE(url.hasFragment());
    const QByteArray encoded = url.toEncoded();
    // The one ampersand left is the separator between subject and body. An unescaped one from the
    // path would start a third query item, and a raw # would cut the body off as a fragment.
    EXPECT_EQ(encoded.count('&'), 1) << encoded.constData();
    EXPECT_FALSE(encoded.contains('#'));
    EXPECT_FALSE(encoded.contains(' '));
    EXPECT_TRUE(encoded.startsWith("mailto:autori@somnivo.example?subject=Informace%20o%20"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded),
              "Informace o programu Somnivo verze 2.0");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), report);
    EXPECT_EQ(query.queryItems().size(), 2);
}

}  // namespace
