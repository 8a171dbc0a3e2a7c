#pragma once

#include <QByteArray>

// Whether the header object of an ASF (WMA) file, from its first byte, is sound enough to hand
// to a tag reader: every object inside it fits in it, and no list of attributes claims more
// entries than its object can hold. A count of 65,535 attributes in a few bytes would keep the
// reader busy for many seconds.
bool AsfHeaderIsSound(const QByteArray& header);

// The size the header object claims, from its first 30 bytes; 0 when they are no ASF header.
quint64 AsfHeaderSize(const QByteArray& start);
