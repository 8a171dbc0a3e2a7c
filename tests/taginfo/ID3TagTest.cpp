/*
 * Checks ReadID3Tag against files whose last 128 bytes are put together by TagBytes, and GenreName
 * against known entries of its table. The fixture writes each file into a temporary directory of
 * its own test, and the reader gets its path as raw bytes or as a QString. Besides the decoded
 * fields, the tests hold the reader to throwing AppError for a path it cannot read, and to leaving
 * the disk as it was.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/Error.h"
#include "taginfo/ID3Tag.h"
#include "taginfo/TagBytes.h"

// Shown when a comparison fails.
void PrintTo(const ID3Tag& tag, std::ostream* out) {
    *out << '['
         << QStringList{tag.Title, tag.Artist, tag.Album, tag.Year, tag.Genre, tag.Comment}
                .join(QStringLiteral("|"))
                .toStdString()
         << ']';
}

namespace {

// Takes its own copy of the bytes, so a case can alter one byte of a finished tag, here one that
// TagBytes has no field for.
QByteArray WithByte(QByteArray bytes, int index, char value) {
    bytes[index] = value;
    return bytes;
}

class ID3TagFile : public ::testing::Test {
  protected:
    // Writes through the path's bytes, which need not be valid text.
    QByteArray Write(const QByteArray& name, const QByteArray& contents) {
        const QByteArray path = QFile::encodeName(dir_.path()) + '/' + name;
        FILE* file = std::fopen(path.constData(), "wb");
        // An ASSERT would not compile here, as it returns nothing from a function that must return
        // a path. The check below therefore guards the write.
        EXPECT_NE(file, nullptr);
        if (file != nullptr) {
            std::fwrite(contents.constData(), 1, contents.size(), file);
            std::fclose(file);
        }
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(ID3TagFile, FieldsFollowTheTextRule) {
    const QByteArray body(1000, 'x');
    // Fills the title to its full width, so no zero byte marks its end.
    const QByteArray thirty(30, 'T');
    struct Case {
        const char* name;
        QByteArray contents;
        ID3Tag expected;
    };
    // A tag without a genre set has number 0, hence "Blues" in several rows. Text ends at the
    // first zero byte, while spaces are kept. The comment covers bytes 97 to 126: "Comment" ends
    // at byte 103, so the 7 put at 126 is not shown, but after 29 letters the "!" lands on 126 and
    // is. A file without a whole tag or the exact marker gives an empty ID3Tag and no error.
    const Case cases[] = {
        {"all fields",
         TagBytes{.title = "Song",
                  .artist = "Band",
                  .album = "Disc",
                  .year = "1999",
                  .comment = "Nice",
                  .genre = 17}
             .Bytes(),
         {"Song", "Band", "Disc", "1999", "Rock", "Nice"}},
        {"tag after a body",
         body + TagBytes{.title = "After", .genre = 0}.Bytes(),
         {"After", "", "", "", "Blues", ""}},
        {"thirty non-zero bytes",
         TagBytes{.title = thirty, .genre = 13}.Bytes(),
         {thirty, "", "", "", "Pop", ""}},
        {"space padding kept",
         TagBytes{.title = QByteArray("Pad").leftJustified(30, ' '), .year = "  12"}.Bytes(),
         {QString("Pad").leftJustified(30, ' '), "", "", "  12", "Blues", ""}},
        {"zero first byte",
         TagBytes{.title = QByteArray("\0hidden", 7), .genre = 12}.Bytes(),
         {"", "", "", "", "Ostatní", ""}},
        {"zero year",
         TagBytes{.year = QByteArray(4, '\0'), .genre = 147}.Bytes(),
         {"", "", "", "", "Synthpop", ""}},
        {"comment ends at zero before the track byte",
         WithByte(TagBytes{.comment = "Comment", .genre = 148}.Bytes(), 126, 7),
         {"", "", "", "", "Ostatní", "Comment"}},
        {"full comment takes byte 126",
         TagBytes{.comment = QByteArray(29, 'c') + "!", .genre = 255}.Bytes(),
         {"", "", "", "", "Ostatní", QByteArray(29, 'c') + "!"}},
        {"Windows-1250 text",
         TagBytes{.artist = "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd"}.Bytes(),
         {"", "Příliš žluťoučký", "", "", "Blues", ""}},
        {"UTF-8 text",
         TagBytes{.album = "Příliš žluťoučký"}.Bytes(),
         {"", "", "Příliš žluťoučký", "", "Blues", ""}},
        {"no marker", TagBytes{.marker = "ID3", .title = "x"}.Bytes(), {}},
        {"lowercase marker", TagBytes{.marker = "tag", .title = "x"}.Bytes(), {}},
        {"marker cut by a zero",
         TagBytes{.marker = QByteArray("TA\0", 3), .title = "x"}.Bytes(),
         {}},
        {"shorter than a tag", TagBytes{.title = "x"}.Bytes().left(100), {}},
        {"empty file", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses the name; opening with "wb" empties the file first, so nothing of a
        // longer case remains behind a shorter one.
        EXPECT_EQ(ReadID3Tag(Write("track.mp3", c.contents)), c.expected);
    }
}

TEST(ID3Genres, TableKeepsTheFirstPublishedNames) {
    // Numbers run from 0 to 147. The size is asserted first, as the entries below mean little in a
    // table of another length.
    ASSERT_EQ(GenreNames.size(), 148u);
    const std::pair<int, const char*> entries[] = {
        {0, "Blues"},        {12, "Ostatní"},   {40, "AlternRock"},   {59, "Gangsta"},
        {67, "Psychadelic"}, {79, "Hard Rock"}, {80, "Folk"},         {85, "Bebob"},
        {100, "Humour"},     {123, "Acapella"}, {144, "Trash Metal"}, {146, "Jpop"},
        {147, "Synthpop"},
    };
    for (const auto& [number, name] : entries) {
        EXPECT_EQ(GenreName(number), QString::fromUtf8(name)) << number;
    }
    // The genre is one byte, so numbers up to 255 can occur in a file. Those past the table share
    // the name of entry 12.
    for (int number : {148, 200, 255}) {
        EXPECT_EQ(GenreName(number), "Ostatní") << number;
    }
}

TEST_F(ID3TagFile, PathsAreFileSystemBytes) {
    // The byte ff cannot occur in UTF-8, so this name would not survive a trip through QString.
    // The path stays a QByteArray from writing to reading.
    const QByteArray path = Write("bad-\xff-name.mp3", TagBytes{.title = "Bytes"}.Bytes());
    EXPECT_EQ(ReadID3Tag(path).Title, "Bytes");
    ::unlink(path.constData());  // QTemporaryDir cannot name it to remove it
}

// An unreadable path must be told apart from a file without a tag, which gives empty fields. The
// directory exists but has no bytes to read, and looking for the missing file must not create it.
TEST_F(ID3TagFile, FilesThatCannotBeReadThrowAndAreLeftAlone) {
    const QString missing = dir_.filePath("missing.mp3");
    EXPECT_THROW(ReadID3Tag(missing), AppError);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_THROW(ReadID3Tag(dir_.path()), AppError);
    // EXPECT_THROW drops the exception, so a second call catches it to see that its text names the
    // path. If nothing were thrown here, the first check would already have failed.
    try {
        ReadID3Tag(missing);
    } catch (const AppError& error) {
        EXPECT_TRUE(error.Text().contains(missing)) << error.Text().toStdString();
    }
}

TEST_F(ID3TagFile, ReadingLeavesTheFileUnchanged) {
    // 300 bytes of body and 128 of tag; comparing all 428 shows a change in either part.
    const QByteArray contents = QByteArray(300, 'a') + TagBytes{.title = "Same"}.Bytes();
    const QByteArray path = Write("same.mp3", contents);
    ReadID3Tag(path);
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), contents);
}

}  // namespace
