// The only file that speaks to TagLib.
#include "taginfo/TrackTags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>
#include <taglib/wavfile.h>
#include <functional>

#include "platform/FileDescriptor.h"
#include "platform/ShownText.h"
#include "taginfo/AsfHeader.h"

namespace {

// How a text of the tag becomes ours; `frameId` names the ID3v2 frame that holds it.
using TextOf = std::function<QString(const TagLib::String& text, const char* frameId)>;

QByteArray Bytes(const TagLib::ByteVector& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A NUL ends no text on the screen: the values of a many-valued field are joined with a blank.
QString Cleaned(QString text) {
    return text.replace(QChar(0), QChar(' '));
}

QString Unicode(const TagLib::String& text) {
    return Cleaned(QString::fromStdWString(text.toWString()));
}

// 8-bit texts are read as every 8-bit tag text is: UTF-8 when valid, else Windows-1250, which
// older taggers wrote whatever the tag says.
QString EightBit(const TagLib::String& text) {
    return Cleaned(DecodeText(Bytes(text.data(TagLib::String::Latin1))));
}

// RIFF INFO texts are 8-bit, of no stated code page: they are read as every 8-bit tag text is.
class InfoText : public TagLib::RIFF::Info::StringHandler {
  public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        QByteArrayView bytes(data.data(), static_cast<qsizetype>(data.size()));
        if (const qsizetype end = bytes.indexOf('\0'); end >= 0) {
            bytes = bytes.first(end);
        }
        return TagLib::String(DecodeText(bytes).toUtf8().constData(), TagLib::String::UTF8);
    }
};

// TagLib keeps one handler for every INFO chunk; ours is put in once, before the first read.
void ReadInfoAsEightBit() {
    static const bool installed = [] {
        static const InfoText handler;
        TagLib::RIFF::Info::Tag::setStringHandler(&handler);
        return true;
    }();
    (void)installed;
}

ID3Tag Texts(const TagLib::Tag& tag, const TextOf& textOf) {
    return ID3Tag{
        .Title = textOf(tag.title(), "TIT2"),
        .Artist = textOf(tag.artist(), "TPE1"),
        .Album = textOf(tag.album(), "TALB"),
        .Year = tag.year() > 0 ? QString::number(tag.year()) : QString(),
        .Genre = textOf(tag.genre(), "TCON"),
        .Comment = textOf(tag.comment(), "COMM"),
    };
}

bool IsLatin1Frame(const TagLib::ID3v2::Tag& tag, const char* frameId) {
    const TagLib::ID3v2::FrameList& frames = tag.frameList(frameId);
    if (frames.isEmpty()) {
        return false;
    }
    if (const auto* text =
            dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frames.front())) {
        return text->textEncoding() == TagLib::String::Latin1;
    }
    if (const auto* comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frames.front())) {
        return comment->textEncoding() == TagLib::String::Latin1;
    }
    return false;
}

ID3Tag Id3v2Texts(const TagLib::ID3v2::Tag& tag) {
    return Texts(tag, [&tag](const TagLib::String& text, const char* frameId) {
        return IsLatin1Frame(tag, frameId) ? EightBit(text) : Unicode(text);
    });
}

// The front cover, else the first picture.
QByteArray Id3v2Picture(const TagLib::ID3v2::Tag& tag) {
    QByteArray first;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList("APIC")) {
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture == nullptr || picture->picture().isEmpty()) {
            continue;
        }
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            return Bytes(picture->picture());
        }
        if (first.isEmpty()) {
            first = Bytes(picture->picture());
        }
    }
    return first;
}

TrackTags Id3v2Tags(const TagLib::ID3v2::Tag& tag) {
    return {Id3v2Texts(tag), Id3v2Picture(tag)};
}

TrackTags MpegTags(TagLib::IOStream& stream) {
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid() || !file.hasID3v2Tag()) {
        return {};
    }
    return Id3v2Tags(*file.ID3v2Tag());
}

// An ID3v2 chunk first, its gaps filled from the INFO chunk.
TrackTags WavTags(TagLib::IOStream& stream) {
    TagLib::RIFF::WAV::File file(&stream, false);
    if (!file.isValid()) {
        return {};
    }
    TrackTags tags = file.hasID3v2Tag() ? Id3v2Tags(*file.ID3v2Tag()) : TrackTags{};
    if (file.hasInfoTag()) {
        const ID3Tag info = Texts(
            *file.InfoTag(), [](const TagLib::String& text, const char*) { return Unicode(text); });
        tags.texts = WithTagsBeside(tags.texts, info);
    }
    return tags;
}

QByteArray AsfPicture(const TagLib::ASF::Tag& tag) {
    QByteArray first;
    for (const TagLib::ASF::Attribute& attribute : tag.attribute("WM/Picture")) {
        const TagLib::ASF::Picture picture = attribute.toPicture();
        if (!picture.isValid() || picture.picture().isEmpty()) {
            continue;
        }
        if (picture.type() == TagLib::ASF::Picture::FrontCover) {
            return Bytes(picture.picture());
        }
        if (first.isEmpty()) {
            first = Bytes(picture.picture());
        }
    }
    return first;
}

// A header whose counts do not fit its bytes is skipped before TagLib reads it, which would
// spend seconds on the entries that are not there.
bool SoundAsfHeader(TagLib::IOStream& stream) {
    constexpr quint64 kMaxHeader = 64 * 1024 * 1024;
    const quint64 size = AsfHeaderSize(Bytes(stream.readBlock(30)));
    stream.seek(0);
    if (size == 0 || size > kMaxHeader) {
        return false;
    }
    const QByteArray header = Bytes(stream.readBlock(static_cast<unsigned long>(size)));
    stream.seek(0);
    return AsfHeaderIsSound(header);
}

TrackTags AsfTags(TagLib::IOStream& stream) {
    TagLib::ASF::File file(&stream, false);
    if (!file.isValid() || file.tag() == nullptr) {
        return {};
    }
    return {
        Texts(*file.tag(), [](const TagLib::String& text, const char*) { return Unicode(text); }),
        AsfPicture(*file.tag())};
}

// The kind is told by the file's first bytes, as the player tells it, not by its name.
TrackTags TagsOf(TagLib::IOStream& stream) {
    static const QByteArray asfHeader = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
    ReadInfoAsEightBit();
    const QByteArray start = Bytes(stream.readBlock(16));
    stream.seek(0);
    if (start.startsWith("ID3")) {
        return MpegTags(stream);
    }
    if (start.startsWith("RIFF") && start.mid(8, 4) == "WAVE") {
        return WavTags(stream);
    }
    if (start == asfHeader) {
        return SoundAsfHeader(stream) ? AsfTags(stream) : TrackTags{};
    }
    return {};
}

}  // namespace

TrackTags ReadTrackTags(const QByteArray& fileName) {
    // Non-blocking, so that a named pipe cannot hang the reader; only a regular file is read.
    const FileDescriptor file(::open(fileName.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    // Opened again through the descriptor: the very file that was checked, whatever the name
    // leads to by now.
    const QByteArray checked = "/proc/self/fd/" + QByteArray::number(file.get());
    TagLib::FileStream stream(checked.constData(), true);
    return stream.isOpen() ? TagsOf(stream) : TrackTags{};
}

TrackTags ParseTrackTags(const QByteArray& contents) {
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(contents.constData(), static_cast<unsigned int>(contents.size())));
    return TagsOf(stream);
}

ID3Tag WithTagsBeside(const ID3Tag& id3v1, const ID3Tag& richer) {
    const auto pick = [](const QString& own, const QString& other) {
        return own.trimmed().isEmpty() ? other : own;
    };
    return ID3Tag{
        .Title = pick(id3v1.Title, richer.Title),
        .Artist = pick(id3v1.Artist, richer.Artist),
        .Album = pick(id3v1.Album, richer.Album),
        .Year = pick(id3v1.Year, richer.Year),
        .Genre = pick(id3v1.Genre, richer.Genre),
        .Comment = pick(id3v1.Comment, richer.Comment),
    };
}
