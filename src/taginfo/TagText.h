#pragma once

#include <QByteArrayView>
#include <QString>

// Text of a tag field as the user should read it: UTF-8 when the bytes are valid UTF-8, else
// the Central European 8-bit code page (Windows-1250) that older tags were written in.
QString DecodeTagText(QByteArrayView bytes);
