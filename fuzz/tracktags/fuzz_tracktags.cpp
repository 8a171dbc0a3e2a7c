// The richer tags (ID3v2, ASF, RIFF INFO) through TagLib. Whatever a file holds, the reader
// returns, its texts hold no NUL, and the tags read from a file are the tags read from its bytes.
#include "FuzzCheck.h"
#include "taginfo/TrackTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzInput(data, size);
    const TrackTags tags = ParseTrackTags(bytes);
    const ID3Tag& t = tags.texts;
    for (const QString* field : {&t.Title, &t.Artist, &t.Album, &t.Year, &t.Genre, &t.Comment}) {
        FuzzCheck(!field->contains(QChar(0)), "a text holds no NUL", field->toUtf8());
    }
    FuzzCheck(tags.picture.size() <= bytes.size(), "the cover is part of the file");
    FuzzCheck(ReadTrackTags(FileHolding(bytes)) == tags, "the file's tags are the bytes' tags");
    return 0;
}
