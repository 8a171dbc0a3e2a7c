#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Play list files (".plf"): one path per line, bytes exactly as the file system gives them, no
// header and no byte-order mark.

// Splits a list file's content into paths. A line ends at CR, at LF, or at CR LF (one end); LF CR
// ends two lines. Text after the last line end is a last line. A line holding a NUL byte is left
// out, and the lines after it are kept. A file that begins with a UTF-16 byte-order mark (as
// another program may save a list) is decoded first, its names becoming the file system's bytes;
// a UTF-8 mark stays part of the first path. Lines are not trimmed, and empty lines in the middle
// are empty paths.
QList<QByteArray> ParsePlayList(const QByteArray& content);

// Every path followed by CR LF; no paths give no bytes.
QByteArray FormatPlayList(const QList<QByteArray>& paths);

// Reads and parses a whole list file. Throws AppError naming the file and the reason when it
// cannot be read: missing, not a regular file (a FIFO or a device is never opened), over 256 MB,
// no permission, a read error.
QList<QByteArray> LoadPlayListFile(const QString& fileName);
// The same, but a missing file gives nothing instead of an error.
std::optional<QList<QByteArray>> LoadPlayListFileIfPresent(const QString& fileName);

// Writes a list file by SaveWholeFile: a failed save, a read-only file included, leaves the old
// file byte for byte. Throws AppError naming the file and the system's reason.
void SavePlayListFile(const QString& fileName, const QList<QByteArray>& paths);

// The automatic play list: "PlayList.plf" in the per-user state directory (created when
// missing; throws AppError when it cannot be).
QString AutoPlayListPath();
