#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/OwnFiles.h"

// A Windows-style INI file worked on as bytes. Every call opens the file for that one
// operation and lets go of it; nothing is held open between calls. Held (Hold), it is read once
// and worked on in memory until Commit saves it once.
//
// Lines end at CR LF, LF or a CR alone. Reading never fails: a missing file, section or key gives
// the default, and so does a file that cannot be read (not a regular file, over 16 MB, no
// permission) or understood (UTF-16, NUL bytes). Writing replaces the key's value in place, or
// adds the key at the end of its section, or adds the section at the end of the file; every
// other line stays byte for byte with its own line end, and new lines end with CR LF. Each write
// is a SaveWholeFile, so a write that fails or is cut short leaves the old file byte for byte.
class IniFile {
  public:
    explicit IniFile(QString path);

    const QString& Path() const { return path_; }

    // Why the file exists but cannot be read; empty when it can be, or when there is none.
    QString ReadFailure() const;

    // The key's raw text, at most 2047 bytes; empty when missing.
    QByteArray ReadString(const QByteArray& section, const QByteArray& key) const;
    // "0x"/"0X" and "$" mark hexadecimal; otherwise signed decimal; anything else gives `def`.
    int ReadInteger(const QByteArray& section, const QByteArray& key, int def) const;

    // Throws AppError("Unable to write to <path>") when the file cannot be written (read-only
    // also for root when it has no write bit), and when it exists but cannot be read, which
    // leaves it as it is.
    void WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    void WriteInteger(const QByteArray& section, const QByteArray& key, int value);

    // Reads the file once, never failing (ReadFailure tells why it could not be); from now on
    // reads see that content and writes change it in memory only.
    void Hold();
    // Saves the held content when a write changed it, as one SaveWholeFile; nothing when no value
    // changed. Throws as a write does; the file then stays as it was. The file stays held.
    void Commit();
    // Held again, for another round of writes: read anew only when the file changed on the disk
    // since it was read or saved here, so that other programs' lines are kept without a read
    // at every save. Writes not committed are dropped.
    void Refresh();

  private:
    QString path_;
    // Of the file as last read or saved here; none when there was no file.
    std::optional<FileStamp> stamp_;
    // While held: the file as read, and its content with the writes since.
    std::optional<FileContent> held_;
    QByteArray heldContent_;
};

// The same rules on a file's content held in memory: the key's raw text, and the content with the
// key set to the value.
QByteArray ReadIniString(const QByteArray& content, const QByteArray& section,
                         const QByteArray& key);
QByteArray WriteIniString(const QByteArray& content, const QByteArray& section,
                          const QByteArray& key, const QByteArray& value);

// Parses an INI number by the rules of ReadInteger; false when the text is not a number.
bool ParseIniInteger(const QByteArray& text, int& value);
