#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>

// `text` as a tooltip that shows it literally: Qt renders a tooltip as markup whenever it
// merely looks like markup, and a file name may.
QString PlainToolTip(const QString& text);

// Bytes as the user should read them: UTF-8 when they are valid UTF-8, else the Central European
// 8-bit code page (Windows-1250) that older tags and file names were written in.
QString DecodeText(QByteArrayView bytes);

// The locale of dates and times inside the program's Czech texts: Czech whatever the system's
// language. Qt carries its own locale data, so no Czech locale need be installed.
QLocale CzechLocale();
