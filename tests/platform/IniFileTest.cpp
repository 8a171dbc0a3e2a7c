#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/OwnFiles.h"
#include "support/SmallDisk.h"
#include "support/SpecialFiles.h"

namespace {

const QByteArray kSection = QByteArrayLiteral("Nastaven\xED");  // Windows-1250 "Nastavení"

// A save replaces the file: a new file, a new inode.
ino_t InodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

class IniFileTest : public ::testing::Test {
  protected:
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QString WriteFile(const QByteArray& content) {
        const QString path = PathOf("somnivo.ini");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir_;
};

TEST(ParseIniInteger, ReadsTheNumberFormsAndRejectsTheRest) {
    struct Case {
        QByteArray text;
        bool valid;
        int value;
    };
    const Case cases[] = {
        {"0x2", true, 2},
        {"0X1f", true, 31},
        {"$1F", true, 31},
        {"-5", true, -5},
        {"+7", true, 7},
        {" 42 ", true, 42},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"$FFFFFFFF", true, -1},
        {"0x", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"$123456789", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseIniInteger(c.text, value), c.valid) << c.text.constData();
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text.constData();
        }
    }
}

TEST_F(IniFileTest, ReadsKeysAndFallsBackToTheDefault) {
    const QString path = WriteFile(QByteArray("; comment\r\n[" + kSection +
                                              "]\r\nLeft=0x2\r\n top = $1F \r\nKdy=abc\r\n"
                                              "Akce=-5\r\n[PlayList]\r\nLeft=7\n"));
    struct Case {
        QByteArray section;
        QByteArray key;
        int expected;
    };
    const Case cases[] = {
        {kSection, "Left", 2},   {kSection, "Top", 31},    {kSection, "Kdy", 100},
        {kSection, "Akce", -5},  {kSection, "Width", 100}, {"PlayList", "Left", 7},
        {"playlist", "LEFT", 7}, {"Missing", "Left", 100}, {"Nastaveni", "Left", 100},
    };
    const IniFile ini(path);
    for (const Case& c : cases) {
        EXPECT_EQ(ini.ReadInteger(c.section, c.key, 100), c.expected)
            << c.section.constData() << "/" << c.key.constData();
    }
    EXPECT_EQ(IniFile(PathOf("none.ini")).ReadInteger(kSection, "Left", 100), 100);
}

TEST_F(IniFileTest, CutsLongValuesAt2047Bytes) {
    const QString path = WriteFile("[Cas]\r\nLeft=" + QByteArray(3000, '7') + "\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Cas", "Left"), QByteArray(2047, '7'));
    EXPECT_EQ(ini.ReadInteger("Cas", "Left", -3), -3);
}

TEST_F(IniFileTest, FreshFileGetsSectionsAndKeysInWriteOrder) {
    IniFile ini(PathOf("fresh.ini"));
    ini.WriteInteger(kSection, "Left", 100);
    ini.WriteInteger(kSection, "Kdy", -1);
    ini.WriteInteger("PlayList", "Left", 5);
    ini.WriteInteger(kSection, "Akce", 4);
    EXPECT_EQ(ReadFile(ini.Path()), QByteArray("[" + kSection +
                                               "]\r\nLeft=100\r\nKdy=-1\r\nAkce=4\r\n"
                                               "[PlayList]\r\nLeft=5\r\n"));
}

TEST_F(IniFileTest, WritingKeepsUnknownLinesByteForByte) {
    const QByteArray original =
        "; mine\n[" + kSection + "]\nLeft=1\n  Extra = x \n\n[Other]\r\nFoo=bar\r\nno end";
    IniFile ini(WriteFile(original));
    ini.WriteInteger(kSection, "left", 250);
    ini.WriteInteger(kSection, "Top", 3);
    ini.WriteInteger("Cas", "Width", 9);
    EXPECT_EQ(ReadFile(ini.Path()), QByteArray("; mine\n[" + kSection +
                                               "]\nLeft=250\n  Extra = x \nTop=3\r\n\n"
                                               "[Other]\r\nFoo=bar\r\nno end\r\n"
                                               "[Cas]\r\nWidth=9\r\n"));
}

// A CR alone ends a line as LF and CR LF do; each line keeps its own end when written, and the
// lines written anew end with CR LF.
TEST_F(IniFileTest, CrOnlyLineEndsAreLineEndsAndStayAsTheyWere) {
    IniFile ini(WriteFile("[Cas]\rLeft=1\rTop=2\r\n[" + kSection + "]\rKdy=1"));
    EXPECT_EQ(ini.ReadInteger("Cas", "Left", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Cas", "Top", -1), 2);
    EXPECT_EQ(ini.ReadInteger(kSection, "Kdy", -1), 1);
    ini.WriteInteger("Cas", "Left", 5);
    ini.WriteInteger("Cas", "Width", 9);
    ini.WriteInteger(kSection, "Akce", 4);
    EXPECT_EQ(ReadFile(ini.Path()),
              "[Cas]\rLeft=5\rTop=2\r\nWidth=9\r\n[" + kSection + "]\rKdy=1\r\nAkce=4\r\n");
}

// A file in another encoding, or not text at all, cannot be understood: it reads as no file and
// is never written, so no key in the program's encoding is ever added to it.
TEST_F(IniFileTest, FileThatCannotBeUnderstoodIsNeverWrittenOver) {
    struct Case {
        const char* name;
        QByteArray content;
        const char* reason;
    };
    const Case cases[] = {
        {"UTF-16 little-endian with its mark",
         QByteArray("\xff\xfe[\0C\0a\0s\0]\0\r\0\n\0L\0e\0f\0t\0=\0\x31\0", 28),
         "Soubor je v kódování UTF-16"},
        {"UTF-16 big-endian with its mark", QByteArray("\xfe\xff\0[\0C\0a\0s\0]", 12),
         "Soubor je v kódování UTF-16"},
        {"UTF-16 without a mark", QByteArray("[\0C\0a\0s\0]\0\r\0\n\0", 14),
         "Soubor obsahuje nulové bajty, není to text"},
        {"binary",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0\0[Cas]\r\nLeft=1\r\n",
                    25),
         "Soubor obsahuje nulové bajty, není to text"},
    };
    for (const Case& c : cases) {
        const QString path = WriteFile(c.content);
        const QString before = Fingerprint(path);
        IniFile ini(path);
        EXPECT_EQ(ini.ReadFailure(), QString::fromUtf8(c.reason)) << c.name;
        EXPECT_EQ(ini.ReadInteger("Cas", "Left", -7), -7) << c.name;
        EXPECT_THROW(ini.WriteInteger("Cas", "Left", 2), AppError) << c.name;
        EXPECT_EQ(Fingerprint(path), before) << c.name;
    }
}

TEST_F(IniFileTest, ReadOnlyFileRaisesTheErrorAndKeepsItsContent) {
    const QByteArray original = "[Cas]\r\nLeft=1\r\n";
    const QString path = WriteFile(original);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    IniFile ini(path);
    try {
        ini.WriteInteger("Cas", "Left", 2);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("Unable to write to ") + path);
    }
    EXPECT_EQ(ReadFile(path), original);
}

TEST_F(IniFileTest, FileThatCannotBeReadIsNeverWrittenOver) {
    for (const SpecialFileCase& special : kSpecialFiles) {
        const QString path = PathOf(special.name);
        if (!MakeSpecialFile(path, special.kind, 16 * kMegabyte)) {
            continue;  // mode 0200 as root: root reads it all the same
        }
        const QString before = Fingerprint(path);
        IniFile ini(path);
        EXPECT_FALSE(ini.ReadFailure().isEmpty()) << special.name;
        EXPECT_EQ(ini.ReadInteger("Cas", "Left", -7), -7) << special.name;
        try {
            ini.WriteInteger("Cas", "Left", 2);
            ADD_FAILURE() << special.name << ": no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Text(), QStringLiteral("Unable to write to ") + path) << special.name;
        }
        EXPECT_EQ(Fingerprint(path), before) << special.name;
    }
    EXPECT_TRUE(IniFile(PathOf("none.ini")).ReadFailure().isEmpty());
}

// A writable file in a folder where nothing may be added is written in place, and only where
// the disk has room for all of it: a full disk leaves it as it was.
TEST_F(IniFileTest, FileInALockedFolderIsWrittenInPlaceOnlyWhenAllOfItFits) {
    SmallDisk disk(dir_.path(), 256 * 1024);
    if (!disk.Mounted()) {
        GTEST_SKIP() << SmallDisk::kWhyNot;
    }
    const QByteArray original = "[Cas]\r\nLeft=1\r\n";
    const QString path = WriteFile(original);
    const QByteArray longer(64 * 1024, '7');
    {
        const LockedFolder locked(dir_.path());
        ASSERT_TRUE(locked.Locked());
        IniFile(path).WriteString("Cas", "Top", longer);
    }
    EXPECT_EQ(ReadFile(path), "[Cas]\r\nLeft=1\r\nTop=" + longer + "\r\n");

    const QByteArray written = ReadFile(path);
    ASSERT_TRUE(disk.Fill());
    const LockedFolder locked(dir_.path());
    ASSERT_TRUE(locked.Locked());
    try {
        IniFile(path).WriteString("Cas", "Width", longer);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("Unable to write to ") + path);
    }
    EXPECT_EQ(ReadFile(path), written);
}

// Held, the file is read once and saved once: many writes make one new file (a save replaces
// the file, so its inode changes), writes that change nothing leave the file as it is, and an
// outside change after the read is no part of the held content.
TEST_F(IniFileTest, HeldFileIsSavedOnceAndNotAtAllWhenNothingChanged) {
    const QByteArray before = "; mine\r\n[" + kSection + "]\r\nKdy=1\nAkce=3\r\n";
    struct Case {
        const char* name;
        QList<std::pair<QByteArray, int>> writes;
        QByteArray after;  // empty: the file stays as it was
    };
    const Case cases[] = {
        {"the same values", {{"Kdy", 1}, {"Akce", 3}}, {}},
        {"no writes", {}, {}},
        {"a changed value and a new key",
         {{"Kdy", 2}, {"Akce", 3}, {"Varovani", 30}},
         "; mine\r\n[" + kSection + "]\r\nKdy=2\nAkce=3\r\nVarovani=30\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(before);
        const auto inode = InodeOf(path);
        IniFile ini(path);
        ini.Hold();
        WriteFile("[" + kSection + "]\r\nKdy=7\r\n");  // changed outside after the read
        for (const auto& [key, value] : c.writes) {
            ini.WriteInteger(kSection, key, value);
        }
        EXPECT_EQ(ini.ReadInteger(kSection, "Kdy", -1),
                  c.writes.isEmpty() ? 1 : c.writes[0].second);
        WriteFile(before);
        ASSERT_EQ(InodeOf(path), inode);
        ini.Commit();
        EXPECT_EQ(ReadFile(path), c.after.isEmpty() ? before : c.after);
        EXPECT_EQ(InodeOf(path) == inode, c.after.isEmpty());
        ini.Commit();  // saved already: nothing more
        EXPECT_EQ(ReadFile(path), c.after.isEmpty() ? before : c.after);
    }
}

// Held again for the next save, the file is read anew when it changed on the disk since it was
// read or saved here, however small the change, so that another program's lines are kept.
TEST_F(IniFileTest, HeldAgainItSeesEveryChangeOnTheDisk) {
    struct Case {
        const char* name;
        QByteArray outside;  // written by another program after the save; empty: nothing
        int kdy;             // then read
    };
    const Case cases[] = {
        {"untouched", {}, 2},
        {"another program's line", "[" + kSection + "]\r\nKdy=2\r\n[Jine]\r\nX=1\r\n", 2},
        // The file system's clock moves in steps of a few milliseconds.
        {"the same size a moment later", "[" + kSection + "]\r\nKdy=5\r\n", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile("[" + kSection + "]\r\nKdy=1\r\n");
        IniFile ini(path);
        ini.Hold();
        ini.WriteInteger(kSection, "Kdy", 2);
        ini.Commit();
        const auto inode = InodeOf(path);
        if (!c.outside.isEmpty()) {
            QThread::msleep(20);
            WriteFile(c.outside);
        }
        const QByteArray onDisk = ReadFile(path);

        ini.Refresh();
        EXPECT_EQ(ini.ReadInteger(kSection, "Kdy", -1), c.kdy);
        ini.WriteInteger(kSection, "Kdy", c.kdy);
        ini.Commit();  // nothing changed: nothing written
        EXPECT_EQ(ReadFile(path), onDisk);
        EXPECT_EQ(InodeOf(path), inode);
        ini.WriteInteger(kSection, "Akce", 3);
        ini.Commit();
        EXPECT_EQ(ReadFile(path), WriteIniString(onDisk, kSection, "Akce", "3"));
    }
}

// Held, a file that cannot be read is still never written over: the first write refuses, as
// it does unheld.
TEST_F(IniFileTest, HeldFileThatCannotBeUnderstoodIsNeverWrittenOver) {
    const QByteArray utf16("\xFF\xFE[\0x\0]\0", 8);
    const QString path = WriteFile(utf16);
    IniFile ini(path);
    ini.Hold();
    EXPECT_FALSE(ini.ReadFailure().isEmpty());
    EXPECT_THROW(ini.WriteInteger(kSection, "Kdy", 1), AppError);
    ini.Commit();
    EXPECT_EQ(ReadFile(path), utf16);
}

TEST_F(IniFileTest, UnwritableDirectoryRaisesTheError) {
    IniFile ini(PathOf("no/such/dir/x.ini"));
    EXPECT_THROW(ini.WriteInteger("Cas", "Left", 2), AppError);
}

}  // namespace
