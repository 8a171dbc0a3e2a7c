/*
 * Fetches the 128-byte ID3v1 block at the end of a file and turns its fixed-width fields into six
 * decoded texts. Both ReadID3Tag overloads go through ReadLastBytes, which does the file access
 * and throws AppError on failure, and then ParseID3Tag, which sees only bytes and answers a
 * missing tag with empty texts. A short file travels the same way: its size alone tells the parser
 * that there is no tag.
 */
#include "taginfo/ID3Tag.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/ShownText.h"

namespace {

constexpr qsizetype kTagSize = 128;

// A field's text ends at its first zero byte; trailing spaces are part of it.
QByteArrayView FieldBytes(QByteArrayView tag, qsizetype offset, qsizetype width) {
    // The range must lie inside `tag`, as sliced does not accept one that runs past the end;
    // ParseID3Tag checks the size first. The result points into the caller's bytes and owns
    // nothing.
    const QByteArrayView field = tag.sliced(offset, width);
    const qsizetype zero = field.indexOf('\0');
    return zero < 0 ? field : field.first(zero);
}

QString FieldText(QByteArrayView tag, qsizetype offset, qsizetype width) {
    return DecodeText(FieldBytes(tag, offset, width));
}

// Takes the error number as a value, since building the message could itself change errno.
[[noreturn]] void ThrowFileError(const char* what, const QByteArray& fileName, int error) {
    throw AppError(QStringLiteral("%1 \"%2\". %3")
                       .arg(QString::fromLatin1(what), DecodeText(fileName),
                            QString::fromLocal8Bit(std::strerror(error))));
}

// The last 128 bytes of the file, or fewer when the file is shorter.
QByteArray ReadLastBytes(const QByteArray& fileName) {
    // Non-blocking, so that a named pipe cannot hang the program; it is refused below.
    const FileDescriptor file(::open(fileName.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        ThrowFileError("Cannot open file", fileName, errno);
    }
    // Asks the open descriptor, not the name, so the file checked is the file read. A folder opens
    // without an error under O_RDONLY and is first refused here.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        ThrowFileError("Cannot read file", fileName, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        ThrowFileError("Cannot read file", fileName, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
    // A file of 1000 bytes is read from offset 872, one of 128 bytes or fewer from 0.
    const off_t start = status.st_size > kTagSize ? status.st_size - kTagSize : 0;
    QByteArray bytes(kTagSize, '\0');
    qsizetype got = 0;
    // One pread may bring less than was asked, so each round goes on behind the bytes already
    // there. A call broken by a signal is repeated, and 0 means the file has ended.
    while (got < kTagSize) {
        const ssize_t n = ::pread(file.get(), bytes.data() + got, kTagSize - got, start + got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ThrowFileError("Cannot read file", fileName, errno);
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    // Cuts off the zeros that no read has replaced, so that a short file keeps its short size and
    // ParseID3Tag rejects it.
    bytes.truncate(got);
    return bytes;
}

}  // namespace

// clang-format off
const std::array<QString, 148> GenreNames = {
    // The original list, 0 to 79.
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Ostatní", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk",
    "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave",
    "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy",
    "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // The extension, 80 to 147.
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour",
    "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "Acapella",
    "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie",
    "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
    "Trash Metal", "Anime", "Jpop", "Synthpop",
};
// clang-format on

QString GenreName(unsigned char genre) {
    // Entry 12 is "Ostatní"; the bound keeps bytes 148 to 255 from reading past the array.
    return genre < GenreNames.size() ? GenreNames[genre] : GenreNames[12];
}

ID3Tag ParseID3Tag(QByteArrayView lastBytes) {
    if (lastBytes.size() > kTagSize) {
        lastBytes = lastBytes.last(kTagSize);
    }
    // The size is tested first, because the fixed offsets here and below reach up to byte 127.
    if (lastBytes.size() < kTagSize || FieldBytes(lastBytes, 0, 3) != "TAG") {
        return {};
    }
    // The fields follow the marker without gaps: title from byte 3, artist 33, album 63, year 93,
    // comment 97, and the genre in the last byte. In an ID3v1.1 tag byte 125 is zero and byte 126
    // is the track number; the zero ends the comment, so the number is not shown.
    return ID3Tag{
        .Title = FieldText(lastBytes, 3, 30),
        .Artist = FieldText(lastBytes, 33, 30),
        .Album = FieldText(lastBytes, 63, 30),
        .Year = FieldText(lastBytes, 93, 4),
        .Genre = GenreName(static_cast<unsigned char>(lastBytes[127])),
        .Comment = FieldText(lastBytes, 97, 30),
    };
}

ID3Tag ReadID3Tag(const QByteArray& fileName) {
    // The temporary array lives until the whole expression is done, so the view into it stays
    // valid while it is parsed.
    return ParseID3Tag(ReadLastBytes(fileName));
}

ID3Tag ReadID3Tag(const QString& fileName) {
    return ReadID3Tag(QFile::encodeName(fileName));
}
