#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a JPEG picture with libjpeg. Returns a null image and, when `error` is given, libjpeg's
// description of the fault when the data is not a picture it can decode.
QImage DecodeJpeg(const QByteArray& data, QString* error = nullptr);
