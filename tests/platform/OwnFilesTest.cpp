#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>

#include "platform/OwnFiles.h"
#include "support/SpecialFiles.h"

namespace {

using Status = FileContent::Status;

class OwnFilesTest : public ::testing::Test {
  protected:
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    void Write(const char* name, const QByteArray& bytes) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Sets the file's (or link's own) modification time `age` seconds into the past.
    void Age(const char* name, int age) {
        const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(PathOf(name)).constData(), times,
                              AT_SYMLINK_NOFOLLOW),
                  0);
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(OwnFilesTest, ReadsRegularFilesAndLinksToThem) {
    Write("list.plf", "/m/a.mp3\r\n");
    ASSERT_EQ(::symlink("list.plf", QFile::encodeName(PathOf("link.plf")).constData()), 0);
    ASSERT_EQ(::symlink("none", QFile::encodeName(PathOf("dangling.plf")).constData()), 0);
    Write("limit.plf", QByteArray(1000, 'x'));
    struct Case {
        const char* name;
        Status status;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"list.plf", Status::Read, "/m/a.mp3\r\n"},
        {"link.plf", Status::Read, "/m/a.mp3\r\n"},
        {"limit.plf", Status::Read, QByteArray(1000, 'x')},
        {"missing.plf", Status::Missing, {}},
        {"dangling.plf", Status::Missing, {}},
    };
    for (const Case& c : cases) {
        const FileContent content = ReadRegularFile(PathOf(c.name), 1000);
        EXPECT_EQ(content.status, c.status) << c.name;
        EXPECT_EQ(content.bytes, c.bytes) << c.name;
        EXPECT_TRUE(content.reason.isEmpty()) << c.name;
    }
}

TEST_F(OwnFilesTest, SpecialFilesAreUnreadableWithAReasonAndNeverBlock) {
    const QString expected[] = {
        QStringLiteral("Není to obyčejný soubor"),   QStringLiteral("Není to obyčejný soubor"),
        QStringLiteral("Není to obyčejný soubor"),   QStringLiteral("Permission denied"),
        QStringLiteral("Soubor je větší než 16 MB"), QStringLiteral("Input/output error"),
    };
    for (size_t i = 0; i < std::size(kSpecialFiles); ++i) {
        const SpecialFileCase& c = kSpecialFiles[i];
        const QString path = PathOf("special") + QString::number(i);
        if (!MakeSpecialFile(path, c.kind, 16 * kMegabyte)) {
            continue;  // mode 0200 as root: root reads it all the same
        }
        const FifoWatch watch(path);
        const FileContent content = ReadRegularFile(path, 16 * kMegabyte);
        EXPECT_EQ(content.status, Status::Unreadable) << c.name;
        EXPECT_EQ(content.reason, expected[i]) << c.name;
        EXPECT_TRUE(content.bytes.isEmpty()) << c.name;
        EXPECT_EQ(watch.Readers(), 0) << c.name;
    }
}

TEST_F(OwnFilesTest, StaleSaveFilesOfTheGivenFileAloneAreRemoved) {
    struct Case {
        const char* name;
        int age;
        bool removed;
    };
    const Case cases[] = {
        {"PlayList.plf.AbCdEf", 3600, true},   {"PlayList.plf.zzzzzz", 61 + 60, true},
        {"PlayList.plf.QwErTy", 10, false},    {"PlayList.plf.AbCdE1", 3600, false},
        {"PlayList.plf.AbCdEfg", 3600, false}, {"PlayList.plf.AbCdE", 3600, false},
        {"PlayList.plf.bak", 3600, false},     {"Other.plf.AbCdEf", 3600, false},
        {"PlayList.plfXAbCdEf", 3600, false},  {"PlayList.plf", 3600, false},
    };
    for (const Case& c : cases) {
        Write(c.name, "x");
        Age(c.name, c.age);
    }
    // Only regular files: a folder or a link of that name is someone else's.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("PlayList.plf.FoLder")));
    Age("PlayList.plf.FoLder", 3600);
    ASSERT_EQ(
        ::symlink("PlayList.plf", QFile::encodeName(PathOf("PlayList.plf.LiNkED")).constData()), 0);
    Age("PlayList.plf.LiNkED", 3600);

    EXPECT_EQ(RemoveStaleSaveFiles(PathOf("PlayList.plf")), 2);
    for (const Case& c : cases) {
        EXPECT_EQ(QFile::exists(PathOf(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(QFileInfo(PathOf("PlayList.plf.FoLder")).isDir());
    EXPECT_TRUE(QFileInfo(PathOf("PlayList.plf.LiNkED")).isSymLink());
    EXPECT_EQ(RemoveStaleSaveFiles(PathOf("none/PlayList.plf")), 0);
    EXPECT_EQ(RemoveStaleSaveFiles(QString()), 0);
}
