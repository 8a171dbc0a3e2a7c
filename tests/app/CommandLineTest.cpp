/*
 * Tests the command line from raw arguments to the texts shown to the user. Most cases go through
 * Parse, which turns strings into the bytes that ParseCommandLine expects and supplies a fixed
 * working directory; the resulting CommandLine is then compared field by field with a table row.
 * That same object feeds the later steps: its arguments are parsed a second time, as a running
 * instance would do, and MissingPathError uses it to explain a path that was not found. The last
 * tests hold the help, the version text and the manual pages together.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "app/CommandLine.h"

namespace {

using Outcome = CommandLine::Outcome;

// The list holds the arguments without the program name, so an empty one stands for a plain start.
// The default directory is what the expected absolute paths further down are built on.
CommandLine Parse(const QStringList& arguments, const QByteArray& cwd = "/home/eva/hudba") {
    QList<QByteArray> bytes;
    for (const QString& argument : arguments) {
        bytes << argument.toUtf8();
    }
    return ParseCommandLine(bytes, cwd);
}

std::string Describe(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' ')).toStdString();
}

TEST(CommandLine, ArgumentsGiveModeActionTargetAndExitCode) {
    constexpr auto None = std::nullopt;
    struct Case {
        QStringList arguments;
        Outcome outcome;
        std::optional<SwitchMode> mode;
        // Seconds since midnight for AtTime and a length for AfterCountdown: 22:30 is 22 * 3600 +
        // 30 * 60 = 81000. Zero is ambiguous by itself, since --at 00:00:00 gives it too; the mode
        // tells whether a target was set at all.
        int seconds;
        std::optional<PowerAction> action;
    };
    // Reading stops at the first argument that settles the outcome: --help before --bogus gives
    // the help, the reverse order gives an error. A duration must be above zero and below 24
    // hours, so 23:59:59 (86399 s) passes and 1440m (86400 s) does not. The huge values guard
    // against overflow: 999999h has a harmless number, but times 3600 it is 3599996400, more than
    // a signed 32-bit int can hold. A clock form needs three fields after --in but may have two
    // after --at.
    const Case cases[] = {
        {{}, Outcome::Run, None, 0, None},
        {{"--help"}, Outcome::Help, None, 0, None},
        {{"--version"}, Outcome::Version, None, 0, None},
        {{"--at", "22:30"}, Outcome::Run, SwitchMode::AtTime, 81000, None},
        {{"--at=7:05:09"}, Outcome::Run, SwitchMode::AtTime, 25509, None},
        {{"--at", "00:00:00", "--action", "reboot"},
         Outcome::Run,
         SwitchMode::AtTime,
         0,
         PowerAction::Restart},
        {{"--at", "23:59:59"}, Outcome::Run, SwitchMode::AtTime, 86399, None},
        {{"--in", "90s"}, Outcome::Run, SwitchMode::AfterCountdown, 90, None},
        {{"--in", "45m", "--action", "poweroff"},
         Outcome::Run,
         SwitchMode::AfterCountdown,
         2700,
         PowerAction::ShutDown},
        {{"--in", "1h30m"}, Outcome::Run, SwitchMode::AfterCountdown, 5400, None},
        {{"--in", "2h5s"}, Outcome::Run, SwitchMode::AfterCountdown, 7205, None},
        {{"--in", "1:30:00"}, Outcome::Run, SwitchMode::AfterCountdown, 5400, None},
        {{"--in", "1s"}, Outcome::Run, SwitchMode::AfterCountdown, 1, None},
        {{"--in", "23:59:59"}, Outcome::Run, SwitchMode::AfterCountdown, 86399, None},
        {{"--action=hibernate", "--after-playlist"},
         Outcome::Run,
         SwitchMode::AfterPlayList,
         0,
         PowerAction::Hibernate},
        {{"--after-playlist", "--action", "logout"},
         Outcome::Run,
         SwitchMode::AfterPlayList,
         0,
         PowerAction::LogOff},
        {{"--in", "45m", "--action=stop"},
         Outcome::Run,
         SwitchMode::AfterCountdown,
         2700,
         PowerAction::StopMusic},
        {{"--in", "10m", "--action", "suspend"},
         Outcome::Run,
         SwitchMode::AfterCountdown,
         600,
         PowerAction::Standby},
        {{"--cancel", "--hidden", "--play"}, Outcome::Run, None, 0, None},
        {{"-h"}, Outcome::Help, None, 0, None},
        {{"-V"}, Outcome::Version, None, 0, None},
        {{"-V", "--bogus"}, Outcome::Version, None, 0, None},
        {{"--in", "1h", "30m"}, Outcome::Run, SwitchMode::AfterCountdown, 3600, None},
        {{"--in", "0"}, Outcome::Error, None, 0, None},
        {{"--in", "0s"}, Outcome::Error, None, 0, None},
        {{"--in", "0m"}, Outcome::Error, None, 0, None},
        {{"--in", "0h0m"}, Outcome::Error, None, 0, None},
        {{"--in=00h00m00s"}, Outcome::Error, None, 0, None},
        {{"--in", "0:00:00"}, Outcome::Error, None, 0, None},
        {{"-h=1"}, Outcome::Error, None, 0, None},
        {{"-H"}, Outcome::Error, None, 0, None},
        {{"--bogus"}, Outcome::Error, None, 0, None},
        {{"-x"}, Outcome::Error, None, 0, None},
        {{"--at"}, Outcome::Error, None, 0, None},
        {{"--at", "24:00"}, Outcome::Error, None, 0, None},
        {{"--at", "12:60"}, Outcome::Error, None, 0, None},
        {{"--at", "12"}, Outcome::Error, None, 0, None},
        {{"--at", "12:5"}, Outcome::Error, None, 0, None},
        {{"--at", "1:2:3:4"}, Outcome::Error, None, 0, None},
        {{"--in", "45"}, Outcome::Error, None, 0, None},
        {{"--in", "30m1h"}, Outcome::Error, None, 0, None},
        {{"--in", "1h30"}, Outcome::Error, None, 0, None},
        {{"--in", "m"}, Outcome::Error, None, 0, None},
        {{"--in", "-5m"}, Outcome::Error, None, 0, None},
        {{"--in", "1:30"}, Outcome::Error, None, 0, None},
        {{"--in", "24h"}, Outcome::Error, None, 0, None},
        {{"--in", "99999999999h"}, Outcome::Error, None, 0, None},
        {{"--in", "999999h"}, Outcome::Error, None, 0, None},
        {{"--in", "1440m"}, Outcome::Error, None, 0, None},
        {{"--in", "10m", "--action", "shutdown"}, Outcome::Error, None, 0, None},
        {{"--action", "reboot"}, Outcome::Error, None, 0, None},
        {{"--at", "8:00", "--in", "5m"}, Outcome::Error, None, 0, None},
        {{"--in", "5m", "--in", "6m"}, Outcome::Error, None, 0, None},
        {{"--in", "5m", "--cancel"}, Outcome::Error, None, 0, None},
        {{"--in", "5m", "--action", "reboot", "--action", "reboot"}, Outcome::Error, None, 0, None},
        {{"--play=yes"}, Outcome::Error, None, 0, None},
        {{""}, Outcome::Error, None, 0, None},
        {{"--bogus", "--help"}, Outcome::Error, None, 0, None},
        {{"--help", "--bogus"}, Outcome::Help, None, 0, None},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        SCOPED_TRACE(Describe(c.arguments) + " -> " + line.error.toStdString());
        EXPECT_EQ(line.outcome, c.outcome);
        EXPECT_EQ(line.ExitCode(), c.outcome == Outcome::Error ? 2 : 0);
        // For help, version and error the zero and None in the row are mere fillers; what the
        // other fields hold then is left open.
        if (c.outcome == Outcome::Run) {
            EXPECT_EQ(line.mode, c.mode);
            EXPECT_EQ(line.seconds, c.seconds);
            EXPECT_EQ(line.action, c.action);
        }
    }
}

TEST(CommandLine, ErrorsNameTheBadArgumentInCzech) {
    struct Case {
        QStringList arguments;
        const char* error;
    };
    // The texts are compared word for word. Options are quoted without their value, in the order
    // they were typed and in the spelling used, so -V=2 complains about -V and not about
    // --version. A value with a space, like the one with "pět minut", is a single argument.
    const Case cases[] = {
        {{"--bogus"}, "neznámá volba „--bogus“"},
        {{"--at"}, "volbě „--at“ chybí hodnota"},
        {{"--at", "25:00"}, "„25:00“ není čas ve tvaru HH:MM nebo HH:MM:SS (volba --at)"},
        {{"--in", "pět minut"},
         "„pět minut“ není doba jako 90s, 45m, 1h30m nebo 1:30:00 (volba --in)"},
        {{"--in", "25h"}, "doba „25h“ není kratší než 24 hodin (volba --in)"},
        {{"--in", "5m", "--action", "sleep"},
         "neznámá akce „sleep“ (volba --action); platí poweroff, reboot, logout, suspend, "
         "hibernate a stop"},
        {{"--action", "reboot"},
         "volba „--action“ platí jen spolu s --at, --in nebo --after-playlist"},
        {{"--at", "8:00", "--after-playlist"},
         "volby „--at“ a „--after-playlist“ nelze použít spolu"},
        {{"--cancel", "--in", "5m"}, "volby „--cancel“ a „--in“ nelze použít spolu"},
        {{"--in=5m", "--in", "6m"}, "volba „--in“ je uvedena dvakrát"},
        {{"--hidden=1"}, "volba „--hidden“ nemá hodnotu"},
        {{"-V=2"}, "volba „-V“ nemá hodnotu"},
        {{"--in", "0"}, "doba „0“ je nulová, nastavená akce by se nikdy neprovedla (volba --in)"},
        {{"--in=0h0m", "--action", "reboot"},
         "doba „0h0m“ je nulová, nastavená akce by se nikdy neprovedla (volba --in)"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.error, QString::fromUtf8(c.error)) << Describe(c.arguments);
    }
    // ErrorText adds the program name in front, the hint about --help and the final line break, so
    // the messages in the table above carry none of these.
    EXPECT_EQ(ErrorText(QStringLiteral("neznámá volba „--x“")),
              QStringLiteral("somnivo: neznámá volba „--x“\nNápovědu vypíše „somnivo --help“.\n"));
}

TEST(CommandLine, PathsBecomeAbsoluteForTheRunningSomnivo) {
    struct Case {
        QStringList arguments;
        QList<QByteArray> files;
        QList<QByteArray> handedOver;
    };
    // Repeated and trailing slashes and a lone dot are tidied away, but ".." stays: if the folder
    // before it is a symbolic link, striking out both by text alone would name a different place.
    // A single hyphen is a file, and so is everything after "--", even --hidden. In the
    // handed-over list options keep their form and position while paths are replaced, and "--" is
    // kept.
    const Case cases[] = {
        {{"a.mp3"}, {"/home/eva/hudba/a.mp3"}, {"/home/eva/hudba/a.mp3"}},
        {{"./alba//b/", "/tmp/x.wav"},
         {"/home/eva/hudba/alba/b", "/tmp/x.wav"},
         {"/home/eva/hudba/alba/b", "/tmp/x.wav"}},
        {{"."}, {"/home/eva/hudba"}, {"/home/eva/hudba"}},
        {{"../jiná/c.mid"}, {"/home/eva/hudba/../jiná/c.mid"}, {"/home/eva/hudba/../jiná/c.mid"}},
        {{"--play", "-", "--in", "5m", "--", "--hidden"},
         {"/home/eva/hudba/-", "/home/eva/hudba/--hidden"},
         {"--play", "/home/eva/hudba/-", "--in", "5m", "--", "/home/eva/hudba/--hidden"}},
        {{"--at=22:00", "x.mp3", "--action", "reboot"},
         {"/home/eva/hudba/x.mp3"},
         {"--at=22:00", "/home/eva/hudba/x.mp3", "--action", "reboot"}},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.files, c.files) << Describe(c.arguments);
        EXPECT_EQ(line.arguments, c.handedOver) << Describe(c.arguments);
        // This matters for the row where --hidden follows "--": it has to end up among the files
        // without switching the option on.
        EXPECT_FALSE(line.hidden) << Describe(c.arguments);
    }
    // What the running Somnivo reads again is what the later start read, wherever it runs.
    const CommandLine later = Parse({"--in", "45m", "--action", "reboot", "--play", "song.mp3"});
    // The second reading uses another directory on purpose. A path left relative in the
    // handed-over arguments would come out under /elsewhere and differ from the first reading.
    const CommandLine again = ParseCommandLine(later.arguments, "/elsewhere");
    EXPECT_EQ(again.files, later.files);
    EXPECT_EQ(again.mode, later.mode);
    EXPECT_EQ(again.seconds, later.seconds);
    EXPECT_EQ(again.action, later.action);
    EXPECT_TRUE(again.play);
}

// An argument after the duration that looks like more of it is taken for a file, since it may be
// one ("90s" is also a folder's name); when no such file is there, the duration was written apart.
TEST(CommandLine, AMissingFileAfterTheDurationSaysHowToWriteIt) {
    struct Case {
        QStringList arguments;
        QByteArray missing;
        const char* error;
    };
    // Only pieces that directly follow the duration are joined to it: 1h, 30m and 10s become
    // 1h30m10s, and a.mp3 ends the run. If the joined text is no valid duration, as with 90s 10m
    // where minutes come after seconds, the message says so instead of suggesting it. An option or
    // "--" in between, a piece standing before --in, or a different missing file gives the plain
    // message.
    const Case cases[] = {
        {{"--in", "1h", "30m"},
         "/home/eva/hudba/30m",
         "doba se píše bez mezer: místo „1h 30m“ napište „1h30m“ (volba --in)"},
        {{"--in=1h", "30m", "10s", "a.mp3"},
         "/home/eva/hudba/10s",
         "doba se píše bez mezer: místo „1h 30m 10s“ napište „1h30m10s“ (volba --in)"},
        {{"--in", "90s", "10m"},
         "/home/eva/hudba/10m",
         "„90s 10m“ není doba jako 90s, 45m, 1h30m nebo 1:30:00 (volba --in)"},
        {{"--in", "1h", "30m", "a.mp3"},
         "/home/eva/hudba/a.mp3",
         "soubor nebo složka „/home/eva/hudba/a.mp3“ neexistuje"},
        {{"--in", "1h", "--", "30m"},
         "/home/eva/hudba/30m",
         "soubor nebo složka „/home/eva/hudba/30m“ neexistuje"},
        {{"--in", "1h", "--play", "30m"},
         "/home/eva/hudba/30m",
         "soubor nebo složka „/home/eva/hudba/30m“ neexistuje"},
        {{"30m", "--in", "1h"},
         "/home/eva/hudba/30m",
         "soubor nebo složka „/home/eva/hudba/30m“ neexistuje"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        // Parsing accepts these lines, because the stray piece counts as a file name; the better
        // message comes later, when the caller reports which path is missing.
        ASSERT_EQ(line.outcome, Outcome::Run) << Describe(c.arguments);
        EXPECT_TRUE(line.files.contains(c.missing)) << Describe(c.arguments);
        EXPECT_EQ(MissingPathError(line, c.missing), QString::fromUtf8(c.error))
            << Describe(c.arguments);
    }
}

TEST(CommandLine, FileNamesKeepTheirBytes) {
    const QByteArray name("p\xedse\xf2.mp3");  // Windows-1250, not UTF-8
    // Calls ParseCommandLine directly, since Parse would go through QString and UTF-8. Decoding
    // these bytes as UTF-8 would put replacement characters in their place, and the name would no
    // longer match the file on disk.
    const CommandLine line = ParseCommandLine({name}, "/data");
    EXPECT_EQ(line.files, QList<QByteArray>{"/data/" + name});
}

TEST(CommandLine, HelpAndVersionAreCzechAndComplete) {
    const QString help = HelpText();
    for (const char* option : {"--at", "--in", "--after-playlist", "--action", "--cancel",
                               "--hidden", "--play", "-h, --help", "-V, --version"}) {
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
    }
    EXPECT_TRUE(help.startsWith(QStringLiteral("Použití: somnivo")));
    // The literals are joined at compile time, so SOMNIVO_VERSION has to be a string literal
    // itself.
    EXPECT_EQ(VersionText(), QStringLiteral("Somnivo " SOMNIVO_VERSION "\n"));
    // Empty tells a start without arguments from one that asks for something; a single option or a
    // single file is enough to make it false.
    EXPECT_TRUE(Parse({}).Empty());
    EXPECT_FALSE(Parse({"--hidden"}).Empty());
    EXPECT_FALSE(Parse({"a.mp3"}).Empty());
}

// The long and short options named in `text`, each once, in order; not a hyphen inside a word
// ("systemd-logind", "Běží-li").
QStringList OptionsIn(const QString& text) {
    // The lookbehind rejects a hyphen that follows a word character or another hyphen. Unicode
    // properties make accented letters count as word characters; without them the "í" in "Běží-li"
    // would not, and "-li" would be taken for an option. A letter is required after the hyphens,
    // so a bare "--" is not matched, and a match ends at "=" or a comma.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[A-Za-z][a-z-]*"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList options;
    for (const QRegularExpressionMatch& match : option.globalMatch(text)) {
        options << match.captured();
    }
    // Sorting makes the result independent of where and how often a text mentions an option, so
    // differently arranged texts can be compared.
    options.sort();
    options.removeDuplicates();
    return options;
}

TEST(CommandLine, TheManualPagesNameTheOptionsOfTheHelp) {
    for (const char* name : {"man/somnivo.1", "man/cs/somnivo.1"}) {
        // The pages are looked up in the data folder beside the test data. If the variable is
        // unset, the path starts at the root, and the assertion on opening the page reports the
        // name it tried.
        QFile page(qEnvironmentVariable("SOMNIVO_TEST_DATA") + QStringLiteral("/../data/") +
                   QString::fromLatin1(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
        // The pages write a minus as "\-".
        const QString text = QString::fromUtf8(page.readAll()).replace(QStringLiteral("\\-"), "-");
        // Equality works both ways: an option missing from a page fails, and so does one that a
        // page names but the help does not. A new option therefore has to go into the help and
        // both pages together. The descriptions are not compared.
        EXPECT_EQ(OptionsIn(text), OptionsIn(HelpText())) << name;
    }
}

}  // namespace
