#include <fcntl.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <cctype>
#include <ctime>
#include <tuple>

#include "app/CommandLine.h"
#include "app/MainWindowFixture.h"
#include "platform/IniFile.h"
#include "platform/OwnFiles.h"
#include "playlist/TForm2.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/SpecialFiles.h"

namespace {

const QByteArray kMain = QByteArrayLiteral("Nastaven\xED");

enum class OwnFile { Settings, AutoPlayList };

void PrintTo(OwnFile file, std::ostream* out) {
    *out << (file == OwnFile::Settings ? "settings" : "automatic play list");
}

// The program's windows with the automatic play list in the test's own state folder.
class OwnFilesAtStart : public MainWindowFixture {
  protected:
    QString AutoPlayListPath() const {
        return folder.filePath(QStringLiteral("state/somnivo/PlayList.plf"));
    }
    QString PathOf(OwnFile file) const {
        return file == OwnFile::Settings ? SettingsPath() : AutoPlayListPath();
    }
    // Closes the program the way the user does: settings saved, then the list.
    void CloseProgram() {
        Main().show();
        Main().close();
        windows.reset();
    }

    const ScopedEnv state_{"XDG_STATE_HOME", QFile::encodeName(folder.filePath("state"))};
    const bool stateMade_ = QDir().mkpath(folder.filePath(QStringLiteral("state/somnivo")));
};

// The automatic list is read after the windows are made. What comes from outside meanwhile waits
// for it: a command line's files come after the list, and the first of them plays.
TEST_F(OwnFilesAtStart, ACommandLineWaitsForTheAutomaticListAndItsFilesFollowIt) {
    QString error;
    const QString media = MediaFixtureDir(&error);
    ASSERT_FALSE(media.isEmpty()) << error.toStdString();
    const QByteArray added = QFile::encodeName(media + QStringLiteral("/tone.mp3"));
    ASSERT_TRUE(WriteAll(AutoPlayListPath(), "/m/a.mp3\r\n/m/b.wav\r\n"));
    MakeWindows();
    EXPECT_FALSE(windows->playlist->AutoPlayListIn());
    const CommandLine line = ParseCommandLine({"--play", added}, "/");
    Remote& remote = *windows->remote;
    remote.RunLater([&remote, line] { remote.CarryOut(line); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return windows->tracks.Count() == 3; }));
    EXPECT_EQ(windows->tracks.Paths(), QList<QByteArray>({"/m/a.mp3", "/m/b.wav", added}));
    Settle();
    EXPECT_EQ(windows->tracks.CurrentIndex(), 2);
    EXPECT_TRUE(ThePlayer().TrackLoaded());
}

class SpecialOwnFile : public OwnFilesAtStart,
                       public ::testing::WithParamInterface<std::tuple<OwnFile, SpecialFileCase>> {
};

// Whatever stands at the place of one of our files, the start neither hangs nor reads without
// end; a file that cannot be read is reported once and left as it is, and the other file is
// kept as usual.
TEST_P(SpecialOwnFile, IsReportedOnceAndLeftAsItIs) {
    const auto [which, special] = GetParam();
    const QString path = PathOf(which);
    const qint64 limit = (which == OwnFile::Settings ? 16 : 256) * kMegabyte;
    if (!MakeSpecialFile(path, special.kind, limit)) {
        GTEST_SKIP() << "root reads a file of mode 0200";
    }
    const QString before = Fingerprint(path);
    const FifoWatch watch(path);

    Main();
    ASSERT_EQ(dialogs.errors.size(), 1);
    const QString report = dialogs.errors.front();
    if (which == OwnFile::Settings) {
        EXPECT_TRUE(report.startsWith("Soubor nastavení \"" + path + "\" nelze přečíst: "))
            << report.toStdString();
        EXPECT_TRUE(report.endsWith(" do souboru nic nezapíše.")) << report.toStdString();
        EXPECT_EQ(Main().pos(), QPoint(100, 100));
    } else {
        EXPECT_TRUE(report.startsWith("Cannot open file \"" + path + "\". "))
            << report.toStdString();
        EXPECT_EQ(windows->playlist->Tracks().Count(), 0);
    }
    windows->playlist->Tracks().AppendTrack("/m/new.mp3");
    Main().SpustitClick();
    CloseProgram();

    EXPECT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(Fingerprint(path), before);
    EXPECT_EQ(watch.Readers(), 0);
    if (which == OwnFile::Settings) {
        EXPECT_EQ(ReadRegularFile(AutoPlayListPath(), kMegabyte).bytes, "/m/new.mp3\r\n");
    } else {
        EXPECT_EQ(IniFile(SettingsPath()).ReadInteger(kMain, "Kdy", -9), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpecialOwnFile,
    ::testing::Combine(::testing::Values(OwnFile::Settings, OwnFile::AutoPlayList),
                       ::testing::ValuesIn(kSpecialFiles)),
    [](const ::testing::TestParamInfo<SpecialOwnFile::ParamType>& info) {
        std::string name = std::get<0>(info.param) == OwnFile::Settings ? "Settings_" : "List_";
        for (const char* c = std::get<1>(info.param).name; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

// Settings in another encoding, or not text at all, are reported once at start as a file that
// cannot be read is, and never written in that run: no key in the program's encoding is added.
TEST_F(OwnFilesAtStart, SettingsThatCannotBeUnderstoodAreReportedOnceAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"UTF-16", QByteArray("\xff\xfe[\0C\0a\0s\0]\0\r\0\n\0", 16)},
        {"binary", QByteArray("\x7f"
                              "ELF\x02\x01\x01\0\0\0",
                              10)},
    };
    for (const Case& c : cases) {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.content), c.content.size());
        file.close();
        const QString before = Fingerprint(SettingsPath());
        dialogs.errors.clear();

        Main();
        Main().SpustitClick();
        CloseProgram();

        ASSERT_EQ(dialogs.errors.size(), 1) << c.name;
        EXPECT_TRUE(dialogs.errors.front().startsWith("Soubor nastavení \"" + SettingsPath() +
                                                      "\" nelze přečíst: "))
            << dialogs.errors.front().toStdString();
        EXPECT_EQ(Fingerprint(SettingsPath()), before) << c.name;
    }
}

// A save cut short leaves "<name>.XXXXXX" beside the file; the next start removes it.
TEST_F(OwnFilesAtStart, StaleSaveFilesOfBothFilesAreRemoved) {
    struct Case {
        QString path;
        int age;
        bool removed;
    };
    const Case cases[] = {
        {SettingsPath() + ".AbCdEf", 3600, true},
        {AutoPlayListPath() + ".XyZabc", 3600, true},
        {AutoPlayListPath() + ".Recent", 5, false},
        {AutoPlayListPath() + ".bak", 3600, false},
        {folder.filePath(QStringLiteral("notes.txt.AbCdEf")), 3600, false},
    };
    for (const Case& c : cases) {
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const timespec times[2] = {{std::time(nullptr) - c.age, 0},
                                   {std::time(nullptr) - c.age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(c.path).constData(), times, 0), 0);
    }
    Main();
    for (const Case& c : cases) {
        EXPECT_EQ(QFile::exists(c.path), !c.removed) << c.path.toStdString();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

}  // namespace
