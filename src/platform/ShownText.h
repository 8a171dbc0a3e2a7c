#pragma once

#include <QByteArrayView>
#include <QString>

// `text` as a tooltip that shows it literally: Qt renders a tooltip as markup whenever it
// merely looks like markup, and a file name may.
QString PlainToolTip(const QString& text);

// Bytes as the user should read them: UTF-8 when they are valid UTF-8, else the Central European
// 8-bit code page (Windows-1250) that older tags and file names were written in.
QString DecodeText(QByteArrayView bytes);
