#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <utility>

// An ID3v2 tag of version 2.3 or 2.4 as a file's first bytes, frame by frame, so that a test
// shows each encoding's bytes as a tagger writes them.
struct Id3v2Bytes {
    enum Encoding : char { Latin1 = 0, Utf16 = 1, Utf16BigEndian = 2, Utf8 = 3 };

    int version = 3;
    QList<std::pair<QByteArray, QByteArray>> frames = {};  // frame id, frame body

    // A text frame; UTF-16 gets its byte-order mark unless `mark` is false.
    Id3v2Bytes& Text(const char* id, Encoding encoding, const QString& text, bool mark = true) {
        return Frame(id, char(encoding) + Encoded(encoding, text, mark));
    }
    // A text frame of 8-bit bytes as they are, in whatever code page the tagger used.
    Id3v2Bytes& Raw(const char* id, const QByteArray& bytes) { return Frame(id, '\0' + bytes); }
    Id3v2Bytes& Picture(const QByteArray& picture, char type = 3 /* front cover */) {
        return Frame("APIC", QByteArray("\0image/jpeg\0", 12) + type + '\0' + picture);
    }
    Id3v2Bytes& Frame(const char* id, const QByteArray& body) {
        frames.append({id, body});
        return *this;
    }

    QByteArray Bytes() const {
        QByteArray body;
        for (const auto& [id, content] : frames) {
            body += id + Size(content.size(), version == 4) + QByteArray(2, '\0') + content;
        }
        return "ID3" + QByteArray(1, char(version)) + QByteArray(2, '\0') +
               Size(body.size(), true) + body;
    }

    // Sizes are big-endian; 2.4 frames and every tag header use 7 bits a byte.
    static QByteArray Size(qsizetype size, bool syncSafe) {
        const int bits = syncSafe ? 7 : 8;
        QByteArray bytes(4, '\0');
        for (int i = 3; i >= 0; --i) {
            bytes[i] = char(size & ((1 << bits) - 1));
            size >>= bits;
        }
        return bytes;
    }

    static QByteArray Encoded(Encoding encoding, const QString& text, bool mark) {
        switch (encoding) {
            case Latin1:
                return text.toLatin1();
            case Utf16: {
                QStringEncoder le(QStringEncoder::Utf16LE);
                return (mark ? QByteArray("\xFF\xFE") : QByteArray()) + QByteArray(le(text));
            }
            case Utf16BigEndian: {
                QStringEncoder be(QStringEncoder::Utf16BE);
                return QByteArray(be(text));
            }
            case Utf8:
                return text.toUtf8();
        }
        return {};
    }
};
