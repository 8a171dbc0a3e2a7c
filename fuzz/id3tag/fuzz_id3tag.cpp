// ID3v1 tags and the tag text decoder. Whatever the last bytes of a file, the six texts stay within
// their fields and hold no NUL, and the tag read from a file is the tag read from its bytes. The
// decoder keeps valid UTF-8 as it is and gives one character per byte for anything else.
#include "FuzzCheck.h"
#include "platform/ShownText.h"
#include "taginfo/ID3Tag.h"

namespace {

void CheckDecoder(const QByteArray& bytes) {
    const QString text = DecodeText(bytes);
    if (QByteArrayView(bytes).isValidUtf8()) {
        FuzzCheck(text.toUtf8() == bytes, "valid UTF-8 is kept as it is", bytes);
    } else {
        FuzzCheck(text.size() == bytes.size(), "one character per byte of another code", bytes);
    }
}

void CheckField(const QString& text, qsizetype width) {
    FuzzCheck(text.size() <= width && !text.contains(QChar(0)),
              "a field's text stays within the field and ends at its NUL", text.toUtf8());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzInput(data, size);
    CheckDecoder(bytes);

    const ID3Tag tag = ParseID3Tag(bytes);
    for (const QString* field : {&tag.Title, &tag.Artist, &tag.Album, &tag.Comment}) {
        CheckField(*field, 30);
    }
    CheckField(tag.Year, 4);
    const bool tagged = bytes.size() >= 128 && bytes.last(128).startsWith("TAG");
    FuzzCheck(tagged ? !tag.Genre.isEmpty() : tag == ID3Tag{}, "a tag is read where there is one");
    FuzzCheck(ReadID3Tag(FileHolding(bytes)) == tag, "the file's tag is the bytes' tag");
    return 0;
}
