#pragma once

#include <QByteArray>
#include <utility>

// The 128 bytes of an ID3v1 tag; each field is padded with zero bytes to its width.
struct TagBytes {
    QByteArray marker = "TAG";
    QByteArray title = {};
    QByteArray artist = {};
    QByteArray album = {};
    QByteArray year = {};
    QByteArray comment = {};
    int genre = 0;

    QByteArray Bytes() const {
        QByteArray tag;
        for (const auto& [field, width] : {std::pair{marker, 3},
                                           {title, 30},
                                           {artist, 30},
                                           {album, 30},
                                           {year, 4},
                                           {comment, 30}}) {
            tag += field.leftJustified(width, '\0', true);
        }
        tag += char(genre);
        return tag;
    }
};
