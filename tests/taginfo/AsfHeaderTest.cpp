/*
 * Builds ASF headers in memory from nested objects and checks which of them AsfHeaderIsSound
 * accepts. Object() frames a payload, List() and Extension() build on it, and Header() wraps the
 * result, so sizes agree unless a case claims a false one. The cases sit in pairs around a limit,
 * one that just fits and one that does not.
 */
#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QtEndian>

#include "taginfo/AsfHeader.h"

namespace {

const QByteArray kHeader = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
const QByteArray kExtension = QByteArray::fromHex("b503bf5f2ea9cf118ee300c00c205365");
const QByteArray kExtendedContent = QByteArray::fromHex("40a4d0d207e3d21197f000a0c95ea850");
const QByteArray kMetadata = QByteArray::fromHex("eacbf8c5af5b77488467aa8c44fa4cca");
// Differs from kHeader in the first byte only.
const QByteArray kOther = QByteArray::fromHex("3326b2758e66cf11a6d900aa0062ce6c");

// Writes all eight bytes and keeps the low ones: Le(30, 4) is 1e 00 00 00. Higher bytes of a
// larger value are dropped.
QByteArray Le(quint64 value, int bytes) {
    QByteArray out(8, '\0');
    qToLittleEndian(value, out.data());
    return out.left(bytes);
}

// An object: its GUID, its size (or `claimed`), what it holds.
QByteArray Object(const QByteArray& guid, const QByteArray& payload, quint64 claimed = 0) {
    // The size counts the 16-byte GUID and itself, so "abc" gives 24 + 3 = 27. Zero stands for the
    // true size and cannot be claimed.
    return guid + Le(claimed != 0 ? claimed : 24 + payload.size(), 8) + payload;
}

// An attribute list of `count` entries with `bytes` bytes of entries.
QByteArray List(const QByteArray& guid, int count, int bytes) {
    return Object(guid, Le(count, 2) + QByteArray(bytes, '\0'));
}

QByteArray Header(const QList<QByteArray>& objects) {
    const QByteArray all = objects.join();
    // 30 is the fixed head: GUID 16, size 8, object count 4, and two more bytes.
    return kHeader + Le(30 + all.size(), 8) + Le(objects.size(), 4) + "\x01\x02" + all;
}

QByteArray Extension(const QList<QByteArray>& objects) {
    const QByteArray all = objects.join();
    return Object(kExtension, QByteArray(16, '\x11') + Le(6, 2) + Le(all.size(), 4) + all);
}

TEST(AsfHeader, CountsMustFitTheirObjects) {
    struct Case {
        const char* name;
        QByteArray header;
        bool sound;
    };
    const Case cases[] = {
        {"no objects", Header({}), true},
        {"an empty attribute list", Header({List(kExtendedContent, 0, 0)}), true},
        {"one entry in six bytes", Header({List(kExtendedContent, 1, 6)}), true},
        {"an object it does not know", Header({Object(kOther, "abc")}), true},
        {"metadata in the extension", Header({Extension({List(kMetadata, 2, 24)})}), true},
        {"65,535 entries in no bytes", Header({List(kExtendedContent, 65535, 0)}), false},
        {"one entry in five bytes", Header({List(kExtendedContent, 1, 5)}), false},
        {"metadata in the extension, too many", Header({Extension({List(kMetadata, 3, 24)})}),
         false},
        {"an object past the header's end", Header({Object(kOther, "abc", 400)}), false},
        {"an object smaller than its head", Header({Object(kOther, "abc", 8)}), false},
        {"the marker alone", kHeader, false},
        {"a header longer than the bytes", Header({}).left(29), false},
        {"no ASF at all", QByteArray(64, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AsfHeaderIsSound(c.header), c.sound);
    }
    // The empty list takes 26 bytes: a head of 24 and a count of 2.
    EXPECT_EQ(AsfHeaderSize(Header({List(kExtendedContent, 0, 0)})), 30u + 26u);
}

}  // namespace
