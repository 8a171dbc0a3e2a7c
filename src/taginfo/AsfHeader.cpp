#include "taginfo/AsfHeader.h"

#include <QtEndian>

namespace {

const QByteArray kHeader = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
const QByteArray kHeaderExtension = QByteArray::fromHex("b503bf5f2ea9cf118ee300c00c205365");
const QByteArray kExtendedContent = QByteArray::fromHex("40a4d0d207e3d21197f000a0c95ea850");
const QByteArray kMetadata = QByteArray::fromHex("eacbf8c5af5b77488467aa8c44fa4cca");
const QByteArray kMetadataLibrary = QByteArray::fromHex("941c23449894d149a1411d134e457054");
// A GUID and a 64-bit size begin every object.
constexpr qsizetype kObjectHead = 24;
// Where the objects begin inside the header and inside its extension.
constexpr qsizetype kHeaderObjects = 30;
constexpr qsizetype kExtensionObjects = 46;

quint64 Size64(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

quint16 Count16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// The least bytes one entry of the object's attribute list takes; 0 for an object without one.
qsizetype LeastEntrySize(const QByteArray& guid) {
    if (guid == kExtendedContent) {
        return 6;  // name length, value type, value length
    }
    if (guid == kMetadata || guid == kMetadataLibrary) {
        return 12;  // index, stream, name length, value type, value length
    }
    return 0;
}

bool ObjectsFit(const QByteArray& bytes, qsizetype from, qsizetype end, int depth);

// One object at `at`, of `size` bytes: its list of attributes fits, and so does what it holds.
bool ObjectFits(const QByteArray& bytes, qsizetype at, qsizetype size, int depth) {
    const QByteArray guid = bytes.mid(at, 16);
    if (const qsizetype entry = LeastEntrySize(guid); entry > 0) {
        return size >= kObjectHead + 2 &&
               Count16(bytes, at + kObjectHead) * entry <= size - kObjectHead - 2;
    }
    if (guid == kHeaderExtension && depth == 0) {
        return size >= kExtensionObjects &&
               ObjectsFit(bytes, at + kExtensionObjects, at + size, depth + 1);
    }
    return true;
}

bool ObjectsFit(const QByteArray& bytes, qsizetype from, qsizetype end, int depth) {
    for (qsizetype at = from; at < end;) {
        if (end - at < kObjectHead) {
            return false;
        }
        const quint64 size = Size64(bytes, at + 16);
        if (size < quint64(kObjectHead) || size > quint64(end - at) ||
            !ObjectFits(bytes, at, static_cast<qsizetype>(size), depth)) {
            return false;
        }
        at += static_cast<qsizetype>(size);
    }
    return true;
}

}  // namespace

quint64 AsfHeaderSize(const QByteArray& start) {
    if (start.size() < kHeaderObjects || !start.startsWith(kHeader)) {
        return 0;
    }
    return Size64(start, 16);
}

bool AsfHeaderIsSound(const QByteArray& header) {
    const quint64 size = AsfHeaderSize(header);
    return size >= quint64(kHeaderObjects) && size <= quint64(header.size()) &&
           ObjectsFit(header, kHeaderObjects, static_cast<qsizetype>(size), 0);
}
