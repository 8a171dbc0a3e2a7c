#pragma once

#include <QByteArray>

#include "taginfo/ID3Tag.h"

// What the richer tags of a file tell beside its ID3v1 tag: ID3v2 (2.2 to 2.4), ASF (WMA) and
// RIFF INFO (WAV), with the embedded cover.
struct TrackTags {
    // The six texts as the information window shows them; the genre as the tag names it.
    ID3Tag texts;
    // The cover's bytes as the file holds them (JPEG or PNG mostly), empty without one. A front
    // cover is taken before any other picture.
    QByteArray picture;

    bool operator==(const TrackTags&) const = default;
};

// The richer tags of the named file (file-system bytes), never its ID3v1 tag. A file that cannot
// be read, is not a regular file or holds no such tag gives empty tags; a broken or cut tag is
// skipped. Reads the whole tag, cover included: call it off the main thread.
TrackTags ReadTrackTags(const QByteArray& fileName);

// The same from a file's contents in memory.
TrackTags ParseTrackTags(const QByteArray& contents);

// Each of the ID3v1 tag's texts where it holds one (blanks alone count as none), else the richer
// tag's. A file without an ID3v1 tag has the richer tag's texts whole.
ID3Tag WithTagsBeside(const ID3Tag& id3v1, const ID3Tag& richer);
