/*
 * Tests reading and writing of play list files with real files in temporary folders. Reading is
 * checked against a table of line ends, encodings and NUL bytes, and writing against the exact
 * bytes and by reading the file back. The error tests look at the message texts, and the last one
 * makes a save fail half way to show that the previous file survives.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "TestFiles.h"
#include "platform/Error.h"
#include "playlist/PlayListFile.h"

namespace {

// Bytes of a literal, embedded NUL bytes included.
template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
    // The length is passed because a QByteArray built from a bare pointer would stop at the first
    // NUL. N - 1 leaves out the literal's own terminator.
    return QByteArray(text, N - 1);
}

// Gives an empty string when no AppError is thrown, so a comparison with an expected message also
// fails if the action succeeds. Other exceptions pass through.
QString ErrorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppError& e) {
        return e.Text();
    }
    return QString();
}

}  // namespace

// CR LF is one line end, while CR or LF alone is one each, so LF CR ends two lines and yields an
// empty path. A final line end adds no entry: "\r\n" is one empty path and an empty file none. A
// line holding a NUL is dropped whole. UTF-16 is recognised by its mark and turned into UTF-8, so
// the bytes 48 01, U+0148, become C5 88. Other bytes are kept as they are, including a UTF-8 mark.
TEST(PlayListFile, ReadingSplitsLinesByEveryLineEnd) {
    struct Case {
        const char* name;
        QByteArray content;
        QList<QByteArray> paths;
    };
    const Case cases[] = {
        {"CR LF", "/m/a.mp3\r\n/m/b.wav\r\n", {"/m/a.mp3", "/m/b.wav"}},
        {"LF", "/m/a.mp3\n/m/b.wav\n", {"/m/a.mp3", "/m/b.wav"}},
        {"CR", "/m/a.mp3\r/m/b.wav\r", {"/m/a.mp3", "/m/b.wav"}},
        {"LF CR ends two lines", "/m/a.mp3\n\r/m/b.wav\n\r", {"/m/a.mp3", "", "/m/b.wav", ""}},
        {"CR CR LF", "/m/a.mp3\r\r\n/m/b.wav", {"/m/a.mp3", "", "/m/b.wav"}},
        {"last line without end", "/m/a.mp3\r\n/m/b.wav", {"/m/a.mp3", "/m/b.wav"}},
        {"empty middle line", "/m/a.mp3\r\n\r\n/m/b.wav\r\n", {"/m/a.mp3", "", "/m/b.wav"}},
        {"NUL after line two",
         Bytes("/m/a.mp3\r\n/m/b.wav\r\n\0/m/c.mid\r\n"),
         {"/m/a.mp3", "/m/b.wav"}},
        {"line with a NUL is skipped, the lines after it kept",
         Bytes("/m/a.mp3\r\n/m/b\0.wav\r\n/m/c.mid\r\n\0\n/m/d.wav"),
         {"/m/a.mp3", "/m/c.mid", "/m/d.wav"}},
        {"UTF-16 little-endian with its mark",
         Bytes("\xff\xfe/\0m\0/\0p\0\xed\0s\0\xe1\0\x48\x01.\0m\0p\0\x33\0\r\0\n\0"
               "/\0b\0\r\0"),
         {"/m/p\xc3\xads\xc3\xa1\xc5\x88.mp3", "/b"}},
        {"UTF-16 big-endian with its mark",
         Bytes("\xfe\xff\0/\0a\0\n\0/\0\0\0\n\0/\0c"),
         {"/a", "/c"}},
        {"UTF-8 bytes",
         "/hudba/p\xc3\xads\xc3\xa1\xc5\x88.mp3\r\n",
         {"/hudba/p\xc3\xads\xc3\xa1\xc5\x88.mp3"}},
        {"Windows-1250 bytes",
         "/hudba/p\xed"
         "s\xe1\xf2.mp3\r\n",
         {"/hudba/p\xed"
          "s\xe1\xf2.mp3"}},
        {"byte-order mark stays in the path", "\xef\xbb\xbf/m/a.mp3\r\n", {"\xef\xbb\xbf/m/a.mp3"}},
        {"blanks are kept", " /m/a.mp3 \t\r\n", {" /m/a.mp3 \t"}},
        {"one empty line", "\r\n", {""}},
        {"empty file", "", {}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("list.plf"));
    for (const Case& c : cases) {
        WriteFile(fileName, c.content);
        EXPECT_EQ(LoadPlayListFile(fileName), c.paths) << c.name;
    }
}

TEST(PlayListFile, WritingEndsEveryPathWithCrLf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("list.plf"));
    const QList<QByteArray> paths = {"/m/a.mp3",
                                     "/hudba/p\xed"
                                     "se\xf2.wav",
                                     ""};

    SavePlayListFile(fileName, paths);
    EXPECT_EQ(ReadFile(fileName), QByteArray("/m/a.mp3\r\n/hudba/p\xed"
                                             "se\xf2.wav\r\n\r\n"));
    // The empty path survives the round trip because it is written as an empty line of its own.
    EXPECT_EQ(LoadPlayListFile(fileName), paths);

    // Saving an empty list over a filled one must leave an existing file of length 0, not the old
    // content and not a missing file.
    SavePlayListFile(fileName, {});
    EXPECT_TRUE(QFile::exists(fileName));
    EXPECT_EQ(ReadFile(fileName), QByteArray());
}

TEST(PlayListFile, UnreadableFileNamesFileAndReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("chybí.plf"));
    EXPECT_EQ(ErrorText([&] { LoadPlayListFile(missing); }),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));

    // A folder exists but cannot be read as a list. Only its quoted name is required in the
    // message, not a particular reason.
    const QString text = ErrorText([&] { LoadPlayListFile(dir.path()); });
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(dir.path()))) << text.toStdString();
}

TEST(PlayListFile, FailedSaveLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("list.plf"));
    const QByteArray old = "/m/old-1.mp3\r\n/m/old-2.mp3\r\n";
    WriteFile(fileName, old);
    QList<QByteArray> paths;
    for (int i = 0; i < 2000; ++i) {
        // A line takes at least 53 bytes with its CR LF, so 2000 of them exceed 100,000 bytes and
        // go far beyond the limit of 4096 set below.
        paths << "/music/a rather long folder name/track number " + QByteArray::number(i) + ".mp3";
    }

    // The file-size limit makes the write fail half way, for any user.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, the write returns an error
    // instead, which is the failure the test needs.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString text = ErrorText([&] { SavePlayListFile(fileName, paths); });
    // Limit and handler apply to the whole process, so they are put back before any check, and
    // before other tests write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(fileName)))
        << text.toStdString();
    EXPECT_EQ(ReadFile(fileName), old);
    // Nothing may be left beside the list, such as a partly written file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.plf")});

    // A missing folder gives the same opening words as a failed write, so the message names the
    // file in both cases.
    const QString noFolder = dir.filePath(QStringLiteral("none/list.plf"));
    EXPECT_TRUE(ErrorText([&] {
                    SavePlayListFile(noFolder, paths);
                }).startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(noFolder)));
}
