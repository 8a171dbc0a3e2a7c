#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include "taginfo/Id3v2Bytes.h"
#include "taginfo/TagBytes.h"

// A small set of tagged tracks as taggers write them, each with what the desktop and the
// information window should read from it.
struct TaggedTrack {
    const char* name;
    QByteArray contents;
    // What the desktop reads: xesam:title, xesam:artist, xesam:album.
    QString title;
    QString artist;
    QString album;
    QByteArray cover;    // the embedded cover, empty without one
    QStringList fields;  // the information window's six

    // Writes the track into `folder` and gives its path.
    QString WrittenInto(const QString& folder) const {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
            return {};
        }
        return path;
    }
};

// A cover is not decoded on the way: bytes that begin as a JPEG does will do.
inline QByteArray CoverBytes(int size) {
    QByteArray bytes("\xFF\xD8\xFF\xE0");
    while (bytes.size() < size) {
        bytes += char(bytes.size() * 7 % 251);
    }
    return bytes;
}

// `fixtures` is the folder of the media fixtures: the MP3s begin with a bare stream, which has no
// tag of its own; the WMA and the WAV are made tagged.
inline QList<TaggedTrack> TaggedTracks(const QString& fixtures) {
    const auto read = [&](const char* name) {
        QFile file(fixtures + QLatin1Char('/') + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray mp3 = read("bare-cbr-44k-stereo.mp3");
    using E = Id3v2Bytes::Encoding;
    const Id3v2Bytes utf16 = Id3v2Bytes{.version = 3}
                                 .Text("TIT2", E::Utf16, "Žluťoučký kůň")
                                 .Text("TPE1", E::Utf16, "Eva Nováková")
                                 .Text("TALB", E::Utf16, "Ticho")
                                 .Text("TYER", E::Utf16, "2004");
    const QByteArray cover = CoverBytes(3000);
    const Id3v2Bytes utf8 = Id3v2Bytes{.version = 4}
                                .Text("TIT2", E::Utf8, "Noční píseň")
                                .Text("TPE1", E::Utf8, "Jana")
                                .Text("TALB", E::Utf8, "Sny")
                                .Text("TDRC", E::Utf8, "2021")
                                .Text("TCON", E::Utf8, "Jazz")
                                .Picture(cover);
    const TagBytes v1{.title = "Stara", .artist = "Petr", .year = "1999", .genre = 8};
    const Id3v2Bytes v2 = Id3v2Bytes{.version = 3}
                              .Text("TIT2", E::Latin1, "Nova")
                              .Text("TPE1", E::Latin1, "Jiri")
                              .Text("TALB", E::Latin1, "Deska");
    return {
        {"v23-utf16.mp3",
         utf16.Bytes() + mp3,
         "Žluťoučký kůň",
         "Eva Nováková",
         "Ticho",
         {},
         {"Žluťoučký kůň", "Eva Nováková", "Ticho", "2004", "", ""}},
        {"v24-utf8-cover.mp3",
         utf8.Bytes() + mp3,
         "Noční píseň",
         "Jana",
         "Sny",
         cover,
         {"Noční píseň", "Jana", "Sny", "2021", "Jazz", ""}},
        {"v1-only.mp3",
         mp3 + v1.Bytes(),
         "Stara",
         "Petr",
         "",
         {},
         {"Stara", "Petr", "", "1999", "Jazz", ""}},
        // The ID3v1 tag first, the other one where it has nothing; the window shows ID3v1 alone.
        {"both.mp3",
         v2.Bytes() + mp3 + v1.Bytes(),
         "Stara",
         "Petr",
         "Deska",
         {},
         {"Stara", "Petr", "", "1999", "Jazz", ""}},
        // The muxer puts the album into an object that TagLib does not read.
        {"tagged.wma",
         read("tagged.wma"),
         "Píseň",
         "Eva",
         "",
         {},
         {"Píseň", "Eva", "", "", "", ""}},
        {"tagged.wav",
         read("tagged.wav"),
         "Píseň",
         "Eva",
         "Ticho",
         {},
         {"Píseň", "Eva", "Ticho", "", "", ""}},
    };
}
