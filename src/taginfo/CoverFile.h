#pragma once

#include <QByteArray>
#include <QString>

// The picture as a file in `folder` (with its trailing "/"), named by a hash of its bytes: a
// cover is written once, whichever track or album brings it again, and whole or not at all.
// Empty when there is no picture or it cannot be written.
QString CoverFile(const QByteArray& picture, const QString& folder);
