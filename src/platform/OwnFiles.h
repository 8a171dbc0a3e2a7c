#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <optional>

// Reading the files the program keeps for itself (settings, play lists) without trusting what
// stands at their names, saving them so that a failed save loses nothing, and tidying after
// saves that were cut short.

constexpr qint64 kMegabyte = 1024 * 1024;

// What reading a file gave.
// What tells one version of a file from another without reading it: the file it is and when and
// how it was last written.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;  // also by a change of owner or permissions
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (a link is followed); none when there is nothing there.
std::optional<FileStamp> StampOf(const QString& path);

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

// One line of a text file: its text is [start, end), and the next line starts at `next`. A line
// ends at CR, at LF, or at CR LF (one end); LF CR therefore ends two lines.
struct TextLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

// The line that starts at `start`, a place inside `text`. Text after the last line end is a
// last line without an end.
TextLine LineAt(const QByteArray& text, qsizetype start);

// The encoding a UTF-16 byte-order mark at the start of a file names, if there is one.
std::optional<QStringConverter::Encoding> Utf16Mark(const QByteArray& bytes);

// Whether the existing file at `path` must be left unwritten: one we may not write, and one
// without any write bit, which counts as read-only even for root. False when nothing is there.
bool IsReadOnlyFile(const QString& path);

// Replaces the content of the file at `path` (of the file a link there leads to) by `content`,
// or makes the file. The content goes to a temporary file "<name>.XXXXXX" beside it that is
// renamed over it only once every byte is on the disk, and that takes the old file's mode (and,
// for root, its owner). A writable file in a folder where nothing may be added is written in
// place instead, only after room for all of it is reserved. Refuses a read-only file
// (IsReadOnlyFile) and anything but a regular file. Gives the system's reason when the save
// failed; the old file is then as it was, and no temporary file is left.
[[nodiscard]] std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& content);

// Removes what a save of `path` that was cut short left beside it: regular files of ours named
// "<name>.XXXXXX" (six ASCII letters, the form the saves' temporary files take) that no save has
// touched for a minute. Nothing else is touched. Gives the number removed.
int RemoveStaleSaveFiles(const QString& path);
