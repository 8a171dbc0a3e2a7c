/*
 * Edits INI text as a list of lines, each with its own line end, so that untouched lines can be
 * joined again as they were. Find decides which line a section and key mean, and both reading and
 * writing go through it. Without Hold, each read or write of an IniFile loads the file anew, and a
 * write saves at once. With Hold, held_ keeps the bytes last read or saved and heldContent_ the
 * edited copy; Commit saves when the two differ, and Refresh drops the edits.
 */
#include "platform/IniFile.h"

#include <limits>
#include <optional>
#include <vector>

#include "platform/Error.h"
#include "platform/OwnFiles.h"

namespace {

constexpr int kMaxValueLength = 2047;
constexpr qint64 kMaxFileSize = 16 * kMegabyte;
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// One line of the file: its text and the end it had ("" for a last line without one).
struct Line {
    QByteArray text;
    QByteArray end;
};

std::vector<Line> SplitLines(const QByteArray& data) {
    std::vector<Line> lines;
    for (qsizetype at = 0; at < data.size();) {
        const TextLine line = LineAt(data, at);
        lines.push_back({data.sliced(line.start, line.end - line.start),
                         data.sliced(line.end, line.next - line.end)});
        at = line.next;
    }
    return lines;
}

bool SameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section's name when the line is a section header.
std::optional<QByteArray> SectionName(const QByteArray& text) {
    const QByteArray t = text.trimmed();
    if (!t.startsWith('[')) {
        return std::nullopt;
    }
    const qsizetype close = t.indexOf(']');
    // A header without its closing bracket still counts, so "[Main" names Main; text after the
    // bracket is ignored.
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// The key's name when the line is "key=value" (comments are not keys).
std::optional<QByteArray> KeyName(const QByteArray& text) {
    const QByteArray t = text.trimmed();
    const qsizetype eq = t.indexOf('=');
    // An equals sign at 0 would mean an empty name, so "=5" is no key.
    if (t.startsWith(';') || eq <= 0) {
        return std::nullopt;
    }
    return t.left(eq).trimmed();
}

QByteArray ValueOf(const QByteArray& text) {
    // Only the first equals sign divides: "a=b=c" gives "b=c".
    return text.mid(text.indexOf('=') + 1).trimmed();
}

// Where a section and one of its keys stand among the lines.
struct Place {
    std::optional<size_t> section;  // header line
    std::optional<size_t> key;      // the key's line
    size_t insertAt = 0;            // after the section's last non-blank line
};

// Only the first section of that name is searched, and in it the first matching key wins; later
// duplicates are neither read nor changed. For the lines "[a]", "x=1", "" and "[b]", looking for y
// in a gives section 0, no key and insertAt 2, so a new key goes before the blank line.
Place Find(const std::vector<Line>& lines, const QByteArray& section, const QByteArray& key) {
    Place place;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionName(lines[i].text)) {
            if (inside) {
                break;
            }
            inside = SameName(*name, section);
            if (inside) {
                place.section = i;
                place.insertAt = i + 1;
            }
            continue;
        }
        if (!inside) {
            continue;
        }
        if (!lines[i].text.trimmed().isEmpty()) {
            place.insertAt = i + 1;
        }
        auto name = KeyName(lines[i].text);
        if (name && SameName(*name, key)) {
            place.key = i;
            return place;
        }
    }
    return place;
}

// Why bytes read as a settings file are no text this program can read; empty when they are.
QString NotUnderstood(const QByteArray& bytes) {
    // Tested before the NUL bytes, because UTF-16 text in Latin letters is full of them and would
    // get the wrong reason.
    if (Utf16Mark(bytes)) {
        return QStringLiteral("Soubor je v kódování UTF-16");
    }
    if (bytes.contains('\0')) {
        return QStringLiteral("Soubor obsahuje nulové bajty, není to text");
    }
    return {};
}

// A file that cannot be understood counts as one that cannot be read: writing a key into it
// would leave a file in two encodings.
FileContent ReadAll(const QString& path) {
    FileContent content = ReadRegularFile(path, kMaxFileSize);
    if (content.status == FileContent::Status::Read) {
        const QString reason = NotUnderstood(content.bytes);
        if (!reason.isEmpty()) {
            // The bytes are left out, so reads fall back to their defaults, while the status makes
            // WriteString refuse.
            return {FileContent::Status::Unreadable, {}, reason};
        }
    }
    return content;
}

QByteArray JoinLines(const std::vector<Line>& lines) {
    QByteArray content;
    for (const Line& line : lines) {
        content += line.text;
        content += line.end;
    }
    return content;
}

AppError WriteFailure(const QString& path) {
    return AppError(QStringLiteral("Unable to write to %1").arg(path));
}

void WriteAll(const QString& path, const QByteArray& content) {
    if (SaveWholeFile(path, content).has_value()) {
        throw WriteFailure(path);
    }
}

bool ParseHex(const QByteArray& digits, int& value) {
    // Eight digits fill 32 bits; a longer run is refused even when it begins with zeros.
    if (digits.isEmpty() || digits.size() > 8) {
        return false;
    }
    bool ok = false;
    const uint parsed = digits.toUInt(&ok, 16);
    if (ok) {
        value = static_cast<int>(parsed);  // $FFFFFFFF is -1, as 32-bit values wrap
    }
    return ok;
}

void SetValue(std::vector<Line>& lines, const QByteArray& section, const QByteArray& key,
              const QByteArray& value) {
    const Place place = Find(lines, section, key);
    const Line keyLine{key + '=' + value, kLineEnd};
    if (place.key) {
        // The line keeps its own spelling of the key and its own line end.
        lines[*place.key].text = *KeyName(lines[*place.key].text) + '=' + value;
        return;
    }
    if (!place.section) {
        if (!lines.empty() && lines.back().end.isEmpty()) {
            lines.back().end = kLineEnd;
        }
        lines.push_back({'[' + section + ']', kLineEnd});
    }
    // When the header was just added, place still has no section, and the end of the list is right
    // below that header.
    const size_t at = place.section ? place.insertAt : lines.size();
    // Without an end here the new key would run into this line: adding y=2 to "[a]\nx=1" gives
    // "[a]\nx=1\r\ny=2\r\n".
    if (at > 0 && lines[at - 1].end.isEmpty()) {
        lines[at - 1].end = kLineEnd;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), keyLine);
}

}  // namespace

QByteArray ReadIniString(const QByteArray& content, const QByteArray& section,
                         const QByteArray& key) {
    const std::vector<Line> lines = SplitLines(content);
    const Place place = Find(lines, section, key);
    if (!place.key) {
        return {};
    }
    return ValueOf(lines[*place.key].text).left(kMaxValueLength);
}

QByteArray WriteIniString(const QByteArray& content, const QByteArray& section,
                          const QByteArray& key, const QByteArray& value) {
    std::vector<Line> lines = SplitLines(content);
    SetValue(lines, section, key, value);
    return JoinLines(lines);
}

// On false, `value` keeps what the caller had in it.
bool ParseIniInteger(const QByteArray& input, int& value) {
    QByteArray text = input.trimmed();
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Both hexadecimal marks share one path from here: "0x1F" becomes "$1F" and gives 31.
        text = '$' + text.mid(2);
    }
    bool negative = false;
    if (text.startsWith('-') || text.startsWith('+')) {
        negative = text.startsWith('-');
        text = text.mid(1);
    }
    if (text.startsWith('$')) {
        if (!ParseHex(text.mid(1), value)) {
            return false;
        }
        // Negated as unsigned, since negating the smallest int would overflow: "-$80000000" stays
        // -2147483648.
        value = negative ? static_cast<int>(0u - static_cast<uint>(value)) : value;
        return true;
    }
    // The sign is already gone, so a digit must follow; toLongLong would take a second sign and
    // let "--5" through.
    if (text.isEmpty() || text.front() < '0' || text.front() > '9') {
        return false;
    }
    bool ok = false;
    // Parsed in 64 bits because the sign is applied afterwards: 2147483648 does not fit an int,
    // but -2147483648 does.
    const qlonglong parsed = text.toLongLong(&ok, 10) * (negative ? -1 : 1);
    if (!ok || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::ReadFailure() const {
    return held_ ? held_->reason : ReadAll(path_).reason;
}

QByteArray IniFile::ReadString(const QByteArray& section, const QByteArray& key) const {
    return ReadIniString(held_ ? heldContent_ : ReadAll(path_).bytes, section, key);
}

int IniFile::ReadInteger(const QByteArray& section, const QByteArray& key, int def) const {
    int value = 0;
    return ParseIniInteger(ReadString(section, key), value) ? value : def;
}

void IniFile::WriteString(const QByteArray& section, const QByteArray& key,
                          const QByteArray& value) {
    // A missing file is not Unreadable: it counts as empty content, and the first write creates
    // it.
    const FileContent content = held_ ? *held_ : ReadAll(path_);
    if (content.status == FileContent::Status::Unreadable) {
        // Writing would put one key in place of everything the file holds.
        throw WriteFailure(path_);
    }
    if (held_) {
        heldContent_ = WriteIniString(heldContent_, section, key, value);
        return;
    }
    WriteAll(path_, WriteIniString(content.bytes, section, key, value));
}

void IniFile::Hold() {
    // Taken before the read: a change in between is read again by the next Refresh.
    stamp_ = StampOf(path_);
    held_ = ReadAll(path_);
    heldContent_ = held_->bytes;
}

void IniFile::Commit() {
    if (!held_ || heldContent_ == held_->bytes) {
        return;
    }
    // When this throws, held_ still has the old bytes, so the edits remain pending and another
    // Commit tries again.
    WriteAll(path_, heldContent_);
    held_->bytes = heldContent_;
    held_->status = FileContent::Status::Read;
    // Without the new stamp, Refresh would take this save for another program's change and read
    // the file again.
    stamp_ = StampOf(path_);
}

void IniFile::Refresh() {
    if (!held_ || StampOf(path_) != stamp_) {
        Hold();
        return;
    }
    // The file is unchanged, so going back to the bytes last read or saved drops uncommitted
    // writes without a read.
    heldContent_ = held_->bytes;
}

void IniFile::WriteInteger(const QByteArray& section, const QByteArray& key, int value) {
    WriteString(section, key, QByteArray::number(value));
}
