/*
 * Tries the reading, saving and cleaning up of whole files on real files in a temporary directory.
 * Helpers write a file and backdate it; the tests then check what a read reports, what mode, owner
 * and link a save leaves, and which leftover temporary files are removed. The parts depend on each
 * other: a save killed half way must leave the old bytes and one temporary file, which the
 * clean-up must then recognise by its name and age.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <ctime>
#include <optional>
#include <tuple>

#include "platform/OwnFiles.h"
#include "support/SpecialFiles.h"

namespace {

using Status = FileContent::Status;

class OwnFilesTest : public ::testing::Test {
  protected:
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // The QFile closes on leaving, so the bytes are on disk before Age runs; a later flush would
    // renew the modification time.
    void Write(const char* name, const QByteArray& bytes) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Sets the file's (or link's own) modification time `age` seconds into the past.
    void Age(const char* name, int age) {
        // The first entry is the access time, the second the modification time. Without
        // AT_SYMLINK_NOFOLLOW a link's target would be aged in place of the link.
        const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(PathOf(name)).constData(), times,
                              AT_SYMLINK_NOFOLLOW),
                  0);
    }

    // GoogleTest builds a new fixture for each test, so no test sees the files of another.
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(OwnFilesTest, ReadsRegularFilesAndLinksToThem) {
    Write("list.plf", "/m/a.mp3\r\n");
    ASSERT_EQ(::symlink("list.plf", QFile::encodeName(PathOf("link.plf")).constData()), 0);
    ASSERT_EQ(::symlink("none", QFile::encodeName(PathOf("dangling.plf")).constData()), 0);
    // Exactly as long as the limit passed to the read below: 1000 bytes at a limit of 1000 are
    // still read whole.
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
    // Matched by index with kSpecialFiles, so a case added or moved there needs the same change
    // here.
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
        // Made before the read, because the reader count checked below has to cover it.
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
    // Removal takes the file's full name, a dot, exactly six letters and enough age: 121 s is old
    // enough, 10 s is not. The kept names of an hour's age each miss one part: AbCdE1 has a digit,
    // AbCdEfg seven letters, AbCdE five, and plfXAbCdEf lacks the dot.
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
    // The folder and the link both carry a six-letter ending and an hour's age, so only their type
    // can keep them from removal.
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
    // A folder that does not exist and an empty path both count as nothing removed.
    EXPECT_EQ(RemoveStaleSaveFiles(PathOf("none/PlayList.plf")), 0);
    EXPECT_EQ(RemoveStaleSaveFiles(QString()), 0);
}

TEST_F(OwnFilesTest, SaveKeepsTheModeTheOwnerAndTheLinkOfTheOldFile) {
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;  // also the group, for someone else's file
        bool throughLink;
    };
    const uid_t me = ::geteuid();
    // Mode 0200 denies its owner reading, so for an ordinary user the save has to work without
    // reading the old file.
    const Case cases[] = {
        {"mode-0640", 0640, me, false},
        {"mode-0200", 0200, me, false},
        {"mode-0604-linked", 0604, me, true},
        {"someone-elses", 0644, 4321, false},
    };
    for (const Case& c : cases) {
        if (c.owner != me && me != 0) {
            continue;  // only root may give a file away
        }
        Write(c.name, "old\r\n");
        const QByteArray native = QFile::encodeName(PathOf(c.name));
        ASSERT_EQ(::chown(native.constData(), c.owner, c.owner == me ? ::getegid() : c.owner), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        const QString link = PathOf(c.name) + QStringLiteral(".link");
        ASSERT_TRUE(!c.throughLink || QFile::link(PathOf(c.name), link));

        // An empty optional means the file was saved; a refused save returns its reason as text.
        EXPECT_EQ(SaveWholeFile(c.throughLink ? link : PathOf(c.name), "new\r\n"), std::nullopt)
            << c.name;
        struct stat st {};
        // Looks at the target by its own name, so a save that replaced the link and left the
        // target alone would show in the bytes read below.
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(st.st_uid, c.owner) << c.name;
        // In cases without a link nothing exists at this path, and isSymLink is false for that
        // too.
        EXPECT_EQ(QFileInfo(link).isSymLink(), c.throughLink) << c.name;
        ::chmod(native.constData(), 0600);
        // The mode was opened to 0600 just before, since a file left at 0200 would refuse this
        // read to anyone but root.
        EXPECT_EQ(ReadRegularFile(PathOf(c.name), kMegabyte).bytes, "new\r\n") << c.name;
    }
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(SaveWholeFile(PathOf("new"), ""), std::nullopt);
    EXPECT_EQ(QFileInfo(PathOf("new")).size(), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(PathOf("new")).constData(), &st), 0);
    // A new file gets the usual default: with a mask of 022 that is 0644.
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
    // Six characters after a dot is the form of the save's temporary files; the .link names made
    // above have four and do not match.
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*.??????")}, QDir::Files | QDir::Hidden),
              QStringList());
}

// Nothing but a regular file we may write is ever replaced: not a FIFO (never opened, so the
// save cannot hang), not one behind a link, not a folder, not a file without a write bit, which
// stays read-only even for root.
TEST_F(OwnFilesTest, SaveLeavesWhatIsNoWritableRegularFileAsItIs) {
    ASSERT_TRUE(MakeSpecialFile(PathOf("fifo"), SpecialFile::Fifo, 0));
    ASSERT_EQ(::symlink("fifo", QFile::encodeName(PathOf("linked")).constData()), 0);
    ASSERT_TRUE(MakeSpecialFile(PathOf("folder"), SpecialFile::Directory, 0));
    struct Case {
        const char* name;
        mode_t mode;  // of a file made for the case
        const char* reason;
    };
    const Case cases[] = {
        {"fifo", 0, "Není to obyčejný soubor"},   {"linked", 0, "Není to obyčejný soubor"},
        {"folder", 0, "Není to obyčejný soubor"}, {"mode-0444", 0444, "Permission denied"},
        {"mode-0000", 0000, "Permission denied"},
    };
    // One watch covers the FIFO itself and the link that leads to it.
    const FifoWatch watch(PathOf("fifo"));
    for (const Case& c : cases) {
        // The FIFO, the link and the folder exist already; only the two mode files are made here.
        if (!QFileInfo::exists(PathOf(c.name))) {
            Write(c.name, "old\r\n");
            ASSERT_EQ(::chmod(QFile::encodeName(PathOf(c.name)).constData(), c.mode), 0);
        }
        const QString before = Fingerprint(PathOf(c.name));
        EXPECT_EQ(SaveWholeFile(PathOf(c.name), "new\r\n"), QString::fromUtf8(c.reason)) << c.name;
        EXPECT_EQ(Fingerprint(PathOf(c.name)), before) << c.name;
    }
    // The number is octal, 010000 for a FIFO plus the mode 0600, so the name still belongs to a
    // pipe and not to a regular file put in its place.
    EXPECT_EQ(Fingerprint(PathOf("fifo")).left(10), QStringLiteral("mode 10600"));
    EXPECT_EQ(watch.Readers(), 0);
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*.??????")}, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_TRUE(IsReadOnlyFile(PathOf("mode-0444")));
    EXPECT_FALSE(IsReadOnlyFile(PathOf("none")));
}

// A save cut short half way (the process is killed) leaves the old file whole, and beside it at
// most a temporary file of the form the next start removes.
TEST_F(OwnFilesTest, SaveCutShortLeavesOnlyWhatTheNextStartRemoves) {
    Write("PlayList.plf", "old\r\n");
    const pid_t child = ::fork();
    // Only the child may be killed, hence the fork. It leaves through _exit, which runs no
    // destructors, so it cannot delete the temporary directory the parent still needs.
    if (child == 0) {
        // With the default action the signal ends the process; if it were ignored, the write would
        // merely fail and the save could tidy up after itself.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // 65536 bytes against a limit of 4096: writing passes the limit part way and the kernel
        // sends SIGXFSZ.
        std::ignore = SaveWholeFile(PathOf("PlayList.plf"), QByteArray(65536, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit would mean that the save ran to its end or was refused, and then the checks
    // below would prove nothing about an interrupted one.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(ReadRegularFile(PathOf("PlayList.plf"), kMegabyte).bytes, "old\r\n");
    const QStringList left = QDir(dir_.path())
                                 .entryList({QStringLiteral("PlayList.plf.*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    // The leftover is only moments old and would be spared as a save still under way, so it is
    // aged by an hour first.
    Age(qPrintable(left[0]), 3600);
    EXPECT_EQ(RemoveStaleSaveFiles(PathOf("PlayList.plf")), 1) << left[0].toStdString();
}
