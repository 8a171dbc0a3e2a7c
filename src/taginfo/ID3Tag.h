#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

// The six texts of a file's ID3v1 tag, as the information window shows them.
struct ID3Tag {
    QString Title;
    QString Artist;
    QString Album;
    QString Year;
    QString Genre;
    QString Comment;

    bool operator==(const ID3Tag&) const = default;
};

// Genre names by the tag's genre byte, 0 to 147.
extern const std::array<QString, 148> GenreNames;

// The genre text of a genre byte: its entry in GenreNames, "Ostatní" from 148 on.
QString GenreName(unsigned char genre);

// The tag in the last 128 bytes of a file's contents. All six texts are empty when the bytes do
// not begin with the marker "TAG" or are fewer than 128.
ID3Tag ParseID3Tag(QByteArrayView lastBytes);

// Reads the tag of the named file (file-system bytes, as QFile::encodeName gives them). The file
// is only read. A file shorter than 128 bytes has no tag. Throws AppError when the file cannot
// be opened or read (missing, no access, not a regular file).
ID3Tag ReadID3Tag(const QByteArray& fileName);
ID3Tag ReadID3Tag(const QString& fileName);
