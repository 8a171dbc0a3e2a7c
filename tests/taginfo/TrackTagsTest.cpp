/*
 * Checks how tags and cover pictures are read from audio bytes, merged and saved. Most tests build
 * a tag in memory with Id3v2Bytes or InfoWav and hand it to ParseTrackTags; the ones that need a
 * real path go through ReadTrackTags, whose result must equal parsing the same bytes.
 * WithTagsBeside is then checked for filling gaps in one tag from another, and CoverFile for
 * storing a picture on disk. The tests share no state: each one that writes files makes its own
 * temporary folder, which is removed when the test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/MediaFixtures.h"
#include "support/SpecialFiles.h"
#include "taginfo/CoverFile.h"
#include "taginfo/Id3v2Bytes.h"
#include "taginfo/TaggedTracks.h"
#include "taginfo/TrackTags.h"

// Shown when a comparison fails.
void PrintTo(const ID3Tag& tag, std::ostream* out);

namespace {

using E = Id3v2Bytes::Encoding;

// Flattens the texts into one list so that a whole tag can be compared or looped over. The order
// matters: it has to match the order of TaggedTrack::fields.
QStringList Fields(const ID3Tag& tag) {
    return {tag.Title, tag.Artist, tag.Album, tag.Year, tag.Genre, tag.Comment};
}

// A tag with one title frame; a bare MPEG stream would follow it in a file.
QByteArray Titled(int version, E encoding, const QString& title, bool mark = true) {
    return Id3v2Bytes{.version = version}.Text("TIT2", encoding, title, mark).Bytes();
}

// A WAV file of no sound whose INFO chunk names its title with these bytes.
QByteArray InfoWav(const QByteArray& title) {
    // The size is copied straight from memory, so this gives RIFF's little-endian sizes only on a
    // little-endian machine. It counts the body without the padding: the six bytes of "Příliš" in
    // Windows-1250 plus the NUL make a size of 7, followed by one pad byte that keeps the next
    // chunk on an even offset.
    const auto chunk = [](const QByteArray& id, const QByteArray& body) {
        const quint32 size = body.size();
        return id + QByteArray(reinterpret_cast<const char*>(&size), 4) + body +
               QByteArray(body.size() % 2, '\0');
    };
    const QByteArray format = QByteArray::fromHex("0100020044ac000010b1020004001000");
    const QByteArray info = chunk("LIST", "INFO" + chunk("INAM", title + '\0'));
    return chunk("RIFF",
                 "WAVE" + chunk("fmt ", format) + chunk("data", QByteArray(16, '\0')) + info);
}

TEST(TrackTags, TitleInEveryEncoding) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* title;
    };
    // The big-endian case is spelled out by hand: encoding byte 1, the mark FE FF, then 01 7D for
    // Ž and 00 65 for e. Its length of 7 is passed explicitly because the text holds a zero byte,
    // where a plain C string would end.
    const Case cases[] = {
        {"2.3 Latin-1", Titled(3, E::Latin1, "Café"), "Café"},
        {"2.3 UTF-16 with its mark", Titled(3, E::Utf16, "Žluťoučký kůň"), "Žluťoučký kůň"},
        {"2.3 UTF-16 big-endian mark",
         Id3v2Bytes{}.Frame("TIT2", QByteArray("\x01\xFE\xFF\x01\x7D\x00\x65", 7)).Bytes(), "Že"},
        {"2.4 UTF-16 with its mark", Titled(4, E::Utf16, "Píseň"), "Píseň"},
        {"2.4 UTF-16 big-endian, no mark", Titled(4, E::Utf16BigEndian, "Noční"), "Noční"},
        {"2.4 UTF-8", Titled(4, E::Utf8, "Noční píseň"), "Noční píseň"},
        // 8-bit frames are read as every 8-bit tag text: UTF-8 when valid, else Windows-1250.
        {"2.3 Latin-1 frame of Windows-1250 bytes",
         Id3v2Bytes{}.Raw("TIT2", "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD").Bytes(),
         "Příliš žluťoučký"},
        {"2.3 Latin-1 frame of UTF-8 bytes", Id3v2Bytes{}.Raw("TIT2", "Kůň").Bytes(), "Kůň"},
        {"RIFF INFO of UTF-8 bytes", InfoWav("Píseň"), "Píseň"},
        {"RIFF INFO of Windows-1250 bytes", InfoWav("P\xF8\xEDli\x9A"), "Příliš"},
        {"a terminating NUL", Titled(3, E::Utf16, QStringLiteral("Konec") + QChar(0)), "Konec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseTrackTags(c.bytes).texts.Title, QString::fromUtf8(c.title));
    }
}

TEST(TrackTags, SixFieldsOfEachKindOfTag) {
    QString error;
    const QString fixtures = MediaFixtureDir(&error);
    // Without this stop, missing fixtures could leave the loop with nothing to check and the test
    // would pass.
    ASSERT_FALSE(fixtures.isEmpty()) << error.toStdString();
    for (const TaggedTrack& track : TaggedTracks(fixtures)) {
        SCOPED_TRACE(track.name);
        ASSERT_FALSE(track.contents.isEmpty());
        const TrackTags tags = ParseTrackTags(track.contents);
        // The ID3v1 tag is never read here: only the tag beside it.
        const bool id3v1 = track.contents.right(128).startsWith("TAG");
        // A track ending in an ID3v1 block, the last 128 bytes starting with "TAG", is left out of
        // the field comparison only. The title and picture checks below still run for it.
        if (!id3v1) {
            EXPECT_EQ(Fields(tags.texts), track.fields);
        }
        EXPECT_NE(tags.texts.Title, QStringLiteral("Stara"));
        EXPECT_EQ(tags.picture, track.cover);
    }
}

TEST(TrackTags, FrontCoverBeforeOtherPictures) {
    // The suffix makes this picture differ from the front one in content as well as in size, so a
    // wrong choice can't compare equal.
    const QByteArray back = CoverBytes(100) + "back";
    const QByteArray front = CoverBytes(2 * 1024 * 1024);  // 2 MB, read whole
    struct Case {
        const char* name;
        Id3v2Bytes tag;
        QByteArray picture;
    };
    // In the first case the back cover, picture type 4, is stored ahead of the front one, so a
    // reader that took the first picture it met would fail. With no front cover, the other picture
    // is still used.
    const Case cases[] = {
        {"front after back", Id3v2Bytes{}.Picture(back, 4).Picture(front), front},
        {"back alone", Id3v2Bytes{}.Picture(back, 4), back},
        {"an empty picture is none", Id3v2Bytes{}.Picture({}), {}},
        {"no picture", Id3v2Bytes{}.Text("TIT2", E::Latin1, "x"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseTrackTags(c.tag.Bytes() + "\xFF\xFB\x90\x00").picture, c.picture);
    }
}

// Whatever stands in a tag, the reader gives what it can and goes on.
TEST(TrackTags, BrokenTagsAreSkipped) {
    const QByteArray good = Id3v2Bytes{}.Text("TIT2", E::Utf16, "Dobrá").Bytes();
    QByteArray frameTooLong = good;
    // The tag header takes 10 bytes and the frame's id 4 more, so offset 7 in the frame is the
    // lowest byte of its four-byte size. The frame now claims 127 bytes.
    frameTooLong[10 + 7] = char(0x7F);  // the frame claims more than the tag holds
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In the long INFO case LIST claims 65535 bytes and INAM 16, though only the two bytes "Ab"
    // remain of the 34. That literal is split before "Ab" because A and b are hex digits and would
    // otherwise be taken into the \x00 escape.
    const Case cases[] = {
        {"nothing", {}},
        {"the marker alone", "ID3"},
        {"a header alone", good.first(10)},
        {"cut inside the frame", good.first(good.size() - 3)},
        {"a frame longer than the tag", frameTooLong},
        {"a size that is no size", "ID3\x03\x00\x00\xFF\xFF\xFF\xFF" + good.mid(10)},
        {"UTF-16 of an odd length", Id3v2Bytes{}.Frame("TIT2", "\x01\xFF\xFE\x41").Bytes()},
        {"an empty frame", Id3v2Bytes{}.Frame("TIT2", {}).Frame("APIC", {}).Bytes()},
        {"a picture cut short", Id3v2Bytes{}.Frame("APIC", QByteArray("\0image/", 7)).Bytes()},
        {"RIFF cut short", "RIFF\xFF\xFF\xFF\x7FWAVEfmt "},
        {"RIFF INFO longer than the file",
         QByteArray("RIFF\x40\x00\x00\x00WAVELIST\xFF\xFF\x00\x00INFOINAM\x10\x00\x00\x00"
                    "Ab",
                    34)},
        {"ASF header alone", QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c")},
        {"ASF header of a huge size",
         QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6cffffffffffffff7f0500000001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackTags tags = ParseTrackTags(c.bytes);
        // No particular title is expected from damaged input. The test asks only that parsing
        // returns and that no text carries a NUL character.
        for (const QString& field : Fields(tags.texts)) {
            EXPECT_FALSE(field.contains(QChar(0)));
        }
    }
}

TEST(TrackTags, FilesThatCannotBeReadGiveNoTags) {
    QTemporaryDir dir;
    for (const SpecialFileCase& special : kSpecialFiles) {
        SCOPED_TRACE(special.name);
        const QString path = dir.filePath(QString::fromLatin1(special.name));
        // A kind of file that can't be made here is passed over, not counted as a failure.
        if (!MakeSpecialFile(path, special.kind, 1024)) {
            continue;
        }
        EXPECT_EQ(ReadTrackTags(QFile::encodeName(path)), TrackTags{});  // and never waits
    }
    EXPECT_EQ(ReadTrackTags("/no/such/file.mp3"), TrackTags{});
}

TEST(TrackTags, FileIsReadAsItsBytes) {
    QTemporaryDir dir;
    // ReadTrackTags takes the path as encoded bytes while QFile takes a QString, hence the
    // conversion here and back again below.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.mp3")));
    const QByteArray bytes = Id3v2Bytes{.version = 4}
                                 .Text("TIT2", E::Utf8, "Noc")
                                 .Text("TPE1", E::Utf8, "Eva")
                                 .Picture(CoverBytes(500))
                                 .Bytes();
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes QFile's buffer; before that the reader could find the file empty or
    // incomplete.
    file.close();
    const TrackTags tags = ReadTrackTags(path);
    EXPECT_EQ(tags, ParseTrackTags(bytes));
    // Equality alone would also hold if both calls returned nothing, so one known value is checked
    // too.
    EXPECT_EQ(tags.texts.Artist, QStringLiteral("Eva"));
}

TEST(TrackTags, ID3v1TextsComeFirstWhereTheyAreAny) {
    const ID3Tag richer{"Title", "Artist", "Album", "2020", "Rock", "Note"};
    struct Case {
        const char* name;
        ID3Tag id3v1;
        ID3Tag merged;
    };
    // The choice is made field by field. In the last case the artist of three spaces and the empty
    // album and comment are taken from richer, while "Own   " wins and keeps its trailing spaces.
    const Case cases[] = {
        {"no ID3v1 tag", {}, richer},
        {"a whole ID3v1 tag",
         {"T", "A", "B", "1999", "Jazz", "C"},
         {"T", "A", "B", "1999", "Jazz", "C"}},
        {"blanks count as none",
         {"Own   ", "   ", "", "1999", "Jazz", ""},
         {"Own   ", "Artist", "Album", "1999", "Jazz", "Note"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithTagsBeside(c.id3v1, richer), c.merged);
    }
}

TEST(CoverFile, OneFilePerPictureWrittenWhole) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QByteArray jpeg = CoverBytes(2000);
    // CoverFile is given no name or type, only bytes, so the .png ending expected below has to
    // come from the content, here the PNG signature at the start.
    const QByteArray png = "\x89PNG\r\n\x1A\n" + CoverBytes(1000);

    const QString first = CoverFile(jpeg, folder);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.startsWith(folder));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".jpg")));
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), jpeg);
    // Written once: a second track with the same cover finds it there and writes nothing.
    const QDateTime longAgo = QDateTime::currentDateTime().addYears(-1);
    ASSERT_TRUE(written.setFileTime(longAgo, QFileDevice::FileModificationTime));
    written.close();
    EXPECT_EQ(CoverFile(jpeg, folder), first);
    EXPECT_EQ(QFileInfo(first).lastModified(), longAgo);

    const QString other = CoverFile(png, folder);
    EXPECT_NE(other, first);
    EXPECT_TRUE(other.endsWith(QStringLiteral(".png")));
    // Three calls leave two files: one for the JPEG, which was asked for twice, and one for the
    // PNG.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);  // no temporary file is left

    // An empty picture and a folder that doesn't exist both give an empty path, which callers can
    // test with isEmpty().
    EXPECT_EQ(CoverFile({}, folder), QString());
    EXPECT_EQ(CoverFile(jpeg, QStringLiteral("/no/such/folder/")), QString());
}

}  // namespace
