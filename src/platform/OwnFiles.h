#pragma once

#include <QByteArray>
#include <QString>

// Reading the files the program keeps for itself (settings, play lists) without trusting what
// stands at their names, and tidying after saves that were cut short.

constexpr qint64 kMegabyte = 1024 * 1024;

// What reading a file gave.
struct FileContent {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    QByteArray bytes;
    // Why an existing file could not be read, a sentence without a full stop.
    QString reason;
};

// Reads a whole file that is a regular file (or a link to one) of at most `limit` bytes.
// Never blocks on opening (a FIFO, a device or a directory is not opened for reading at all) and
// never reads more than `limit` bytes. A name with nothing behind it (also a dangling link) is
// Missing; anything else that cannot be read whole is Unreadable, with the reason.
FileContent ReadRegularFile(const QString& path, qint64 limit);

// Removes what a save of `path` that was cut short left beside it: regular files of ours named
// "<name>.XXXXXX" (six ASCII letters, the form the saves' temporary files take) that no save has
// touched for a minute. Nothing else is touched. Gives the number removed.
int RemoveStaleSaveFiles(const QString& path);
