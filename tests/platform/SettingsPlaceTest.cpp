/*
 * Checks where settings are read from and where they are saved, first as a pure choice over a
 * table, then on real folders. ReadSettingsFacts looks at the surroundings of an executable path,
 * ChooseSettingsLocation turns those facts into a read and a write path, and PrepareSettingsFile
 * takes such a pair and returns the file to use, filling the user's copy from the read path if
 * needed. The fixture gives each test its own temporary folder with an empty bin in it; the config
 * folder is left for the tests or the tested code to make. Folder permissions are taken away and
 * given back within a test, and root skips those parts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "support/ScopedEnv.h"

namespace {

const QString kBeside = QStringLiteral("/opt/somnivo/bin/somnivo.ini");
const QString kHome = QStringLiteral("/home/jana");
const QString kDefaultUser = QStringLiteral("/home/jana/.config/somnivo/somnivo.ini");
const QString kXdgUser = QStringLiteral("/cfg/somnivo/somnivo.ini");

// The file beside the program is kept when its folder is writable or the file itself exists and is
// writable. Otherwise saving goes to the user's copy, and reading does too, except while only the
// file beside exists.
TEST(ChooseSettingsLocation, KeepsWritablePlacesBesideAndElseUsesTheUsersCopy) {
    struct Case {
        const char* what;
        bool besideExists, besideWritable, folderWritable;
        const char* xdgConfigHome;
        bool userCopyExists;
        QString read, write;
    };
    // With a read-only file beside in a locked folder and "/cfg" set, the first start reads the
    // file beside but writes /cfg/somnivo/somnivo.ini; once that copy exists, both paths are the
    // copy. A relative "cfg" is ignored in favour of .config under the home folder.
    const Case cases[] = {
        {"build folder with its file", true, true, true, "", false, kBeside, kBeside},
        {"build folder, first start", false, false, true, "/cfg", false, kBeside, kBeside},
        {"writable file in a locked folder", true, true, false, "", false, kBeside, kBeside},
        {"read-only file the user locked", true, false, true, "", false, kBeside, kBeside},
        {"installed, first start", false, false, false, "", false, kDefaultUser, kDefaultUser},
        {"installed, XDG_CONFIG_HOME set", false, false, false, "/cfg", false, kXdgUser, kXdgUser},
        {"relative XDG_CONFIG_HOME", false, false, false, "cfg", false, kDefaultUser, kDefaultUser},
        {"starting values beside", true, false, false, "/cfg", false, kBeside, kXdgUser},
        {"starting values, user copy made", true, false, false, "/cfg", true, kXdgUser, kXdgUser},
        {"installed, user copy made", false, false, false, "", true, kDefaultUser, kDefaultUser},
    };
    for (const Case& c : cases) {
        // The facts are filled by position, and three flags stand side by side: swapping two of
        // them would still compile but test another case.
        const Paths::SettingsFacts facts{kBeside,
                                         c.besideExists,
                                         c.besideWritable,
                                         c.folderWritable,
                                         QString::fromLatin1(c.xdgConfigHome),
                                         kHome,
                                         c.userCopyExists};
        const Paths::SettingsLocation expected{c.read, c.write};
        EXPECT_EQ(Paths::ChooseSettingsLocation(facts), expected) << c.what;
    }
}

class SettingsPlaceTest : public ::testing::Test {
  protected:
    // No test creates this file; the code under test needs only its path.
    QString Executable() const { return dir_.filePath(QStringLiteral("bin/somnivo")); }
    QString Beside() const { return Executable() + QStringLiteral(".ini"); }
    // SetUp does not make this folder, so a test can see whether the code under test makes it.
    QString ConfigHome() const { return dir_.filePath(QStringLiteral("config")); }

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("bin")))); }

    // A failed ASSERT here ends only this helper, not the test that called it. The bytes reach the
    // disk when the file object closes at the end.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker tells a file that cannot be opened from one that is empty.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsPlaceTest, FactsComeFromTryingAndLeaveNothingBehind) {
    // Points the search for the user's copy into the temporary folder, so a real settings file of
    // whoever runs the test cannot change the result.
    const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
    Paths::SettingsFacts facts = Paths::ReadSettingsFacts(Executable());
    EXPECT_EQ(facts.besidePath, Beside());
    EXPECT_FALSE(facts.besideExists);
    EXPECT_TRUE(facts.folderWritable);
    EXPECT_FALSE(facts.userCopyExists);
    // Finding out whether the folder is writable must not leave a trial file. Hidden entries are
    // listed too, so a leftover with a leading dot would also show.
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("bin")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    Write(Beside(), "[PlayList]\r\n");
    EXPECT_TRUE(Paths::ReadSettingsFacts(Executable()).besideWritable);
    // Without a write bit the settings writer refuses the file, root or not.
    QFile::setPermissions(Beside(), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    // The facts are a snapshot, so they are read again after each change on disk.
    facts = Paths::ReadSettingsFacts(Executable());
    EXPECT_TRUE(facts.besideExists);
    EXPECT_FALSE(facts.besideWritable);

    ASSERT_TRUE(QDir().mkpath(ConfigHome() + QStringLiteral("/somnivo")));
    // An empty file is enough: the fact is about existence, not content.
    Write(ConfigHome() + QStringLiteral("/somnivo/somnivo.ini"), "");
    EXPECT_TRUE(Paths::ReadSettingsFacts(Executable()).userCopyExists);
}

TEST_F(SettingsPlaceTest, AFolderNoFileCanBeMadeInIsNotWritableEvenForRoot) {
    // Root passes access(2) for /proc, yet nothing can be made there.
    EXPECT_FALSE(Paths::ReadSettingsFacts(QStringLiteral("/proc/somnivo")).folderWritable);
    // Root may write despite missing permission bits, so this half means something only for other
    // users.
    if (::geteuid() != 0) {
        const QString bin = dir_.filePath(QStringLiteral("bin"));
        QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(Paths::ReadSettingsFacts(Executable()).folderWritable);
        // The write bit comes back so that the temporary folder can be emptied and removed.
        QFile::setPermissions(
            bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(SettingsPlaceTest, StartingValuesBesideSeedTheUsersPrivateCopyOnce) {
    // The lone byte \xED is not valid UTF-8, so passing the text through a UTF-8 decoder would
    // change it. The line ends and the remark must survive the copy as well.
    const QByteArray start = "[Nastaven\xED]\r\nKdy=2\r\n; kept\r\n";
    Write(Beside(), start);
    // The source is read-only, yet the copy must accept the write further down, so it may not
    // simply inherit these permissions.
    QFile::setPermissions(Beside(), QFileDevice::ReadOwner);
    const QString user = ConfigHome() + QStringLiteral("/somnivo/somnivo.ini");

    // Neither the config folder nor somnivo in it exists yet; this call has to make both.
    EXPECT_EQ(Paths::PrepareSettingsFile({Beside(), user}), user);
    EXPECT_EQ(Read(user), start);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ConfigHome() + QStringLiteral("/somnivo")).constData(), &st),
              0);
    // The mask leaves the nine permission bits: the new folder is open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The user's value 1 replaces the starting value 2. If the second call copied the file again,
    // the read below would give 2; if the key were lost, it would give -1.
    IniFile(user).WriteInteger("Nastaven\xED", "Kdy", 1);
    EXPECT_EQ(Paths::PrepareSettingsFile({Beside(), user}), user);
    EXPECT_EQ(IniFile(user).ReadInteger("Nastaven\xED", "Kdy", -1), 1);
    EXPECT_EQ(Read(Beside()), start);
}

TEST_F(SettingsPlaceTest, AUserFolderThatCannotBeMadeIsLeftToTheSaveToReport) {
    // A plain file stands where a folder would be needed, so making the path fails for root as
    // well.
    Write(dir_.filePath(QStringLiteral("file")), "");
    const QString user = dir_.filePath(QStringLiteral("file/somnivo/somnivo.ini"));
    // The path comes back even though nothing could be made; the failure shows only when a value
    // is written.
    EXPECT_EQ(Paths::PrepareSettingsFile({user, user}), user);
    EXPECT_FALSE(QFile::exists(user));
    EXPECT_THROW(IniFile(user).WriteInteger("PlayList", "Left", 1), std::exception);
}

TEST_F(SettingsPlaceTest, AWritableFileInALockedFolderIsWrittenInPlace) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may add to any folder";
    }
    Write(Beside(), "[PlayList]\r\nLeft=5\r\n");
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    // Without the write bit no new file can be made in bin, so saving by way of a temporary file
    // beside the old one cannot work here.
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Paths::SettingsLocation where =
        Paths::ChooseSettingsLocation(Paths::ReadSettingsFacts(Executable()));
    IniFile(where.write).WriteInteger("PlayList", "Left", 7);
    // Unlocked again before the checks, so the temporary folder can be removed whatever they find.
    QFile::setPermissions(bin,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(where.write, Beside());
    EXPECT_EQ(Read(Beside()), "[PlayList]\r\nLeft=7\r\n");
}

}  // namespace
