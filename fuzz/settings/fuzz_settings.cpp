// The settings file's reader and writer. The input's first line names one change,
// "section|key|value"; the rest is the file. After the change the key reads back as written, every
// other key reads as before, and every other line stays byte for byte.
#include <QList>

#include <cstring>
#include <set>
#include <utility>

#include "FuzzCheck.h"
#include "platform/IniFile.h"

namespace {

struct Change {
    QByteArray section;
    QByteArray key;
    QByteArray value;
};

QByteArray WithoutAny(QByteArray text, const char* drop) {
    text.removeIf([drop](char c) { return c != '\0' && std::strchr(drop, c) != nullptr; });
    return text.trimmed();
}

// Names and values as the program writes them: one line each, without blanks around them; a key
// that reads neither as a section nor as a comment, a section name without a closing bracket.
Change ChangeFrom(const QByteArray& line) {
    const qsizetype first = line.indexOf('|');
    const qsizetype second = first < 0 ? -1 : line.indexOf('|', first + 1);
    if (second < 0) {
        return {"Nastaven\xED", "Top", "120"};
    }
    Change change{WithoutAny(line.left(first), "\r\n]"),
                  WithoutAny(line.mid(first + 1, second - first - 1), "\r\n="),
                  WithoutAny(line.mid(second + 1), "\r\n").left(2047).trimmed()};
    while (change.key.startsWith('[') || change.key.startsWith(';')) {
        change.key = change.key.mid(1).trimmed();
    }
    if (change.key.isEmpty()) {
        change.key = "Left";
    }
    return change;
}

bool SameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The file's lines, each with its own line end: CR LF, LF, or a CR alone.
QList<QByteArray> Lines(const QByteArray& content) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const bool crAlone =
            content[i] == '\r' && (i + 1 == content.size() || content[i + 1] != '\n');
        if (content[i] == '\n' || crAlone) {
            lines.append(content.mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < content.size()) {
        lines.append(content.mid(start));
    }
    return lines;
}

QByteArray LineEnd(const QByteArray& line) {
    return line.endsWith("\r\n") ? "\r\n"
           : line.endsWith('\n') ? "\n"
           : line.endsWith('\r') ? "\r"
                                 : "";
}

using NamedKeys = std::set<std::pair<QByteArray, QByteArray>>;

// Every section and key a line could name, paired as a reader pairs them; some pairs name no key,
// which only makes the comparison wider.
void AddNamedKeys(const QByteArray& content, NamedKeys& keys) {
    QByteArray section;
    for (const QByteArray& line : Lines(content)) {
        const QByteArray text = line.trimmed();
        if (text.startsWith('[')) {
            section = text.mid(1, text.indexOf(']') < 0 ? -1 : text.indexOf(']') - 1).trimmed();
        } else if (text.contains('=')) {
            keys.insert({section, text.left(text.indexOf('=')).trimmed()});
        }
    }
}

void CheckOtherKeys(const QByteArray& before, const QByteArray& after, const Change& change) {
    NamedKeys keys;
    AddNamedKeys(before, keys);
    AddNamedKeys(after, keys);
    for (const auto& [section, key] : keys) {
        if (SameName(section, change.section) && SameName(key, change.key)) {
            continue;
        }
        const QByteArray old = ReadIniString(before, section, key);
        // Only for the sanitizers: every stored value goes through the number reader too.
        int number = 0;
        ParseIniInteger(old, number);
        FuzzCheck(ReadIniString(after, section, key) == old, "another key kept its value",
                  section + '|' + key + '|' + old);
    }
}

// The lines that differ, after the longest run of equal lines at either end is set aside.
std::pair<QList<QByteArray>, QList<QByteArray>> Difference(QList<QByteArray> before,
                                                           QList<QByteArray> after) {
    while (!before.isEmpty() && !after.isEmpty() && before.front() == after.front()) {
        before.removeFirst();
        after.removeFirst();
    }
    while (!before.isEmpty() && !after.isEmpty() && before.back() == after.back()) {
        before.removeLast();
        after.removeLast();
    }
    return {before, after};
}

// The key's own line was rewritten in place: its spelling of the key, the value, its line end.
bool Rewritten(const QByteArray& old, const QByteArray& line, const Change& change) {
    const QByteArray tail = '=' + change.value + LineEnd(old);
    return line.endsWith(tail) && SameName(line.chopped(tail.size()), change.key) &&
           SameName(old.left(old.indexOf('=')).trimmed(), change.key);
}

void CheckLines(const QByteArray& before, const QByteArray& after, const Change& change) {
    auto [removed, added] = Difference(Lines(before), Lines(after));
    if (removed.size() == 1 && added.size() == 1 && Rewritten(removed[0], added[0], change)) {
        return;
    }
    // A last line without a line end gets one before anything is added after it.
    if (removed.size() == 1 && LineEnd(removed[0]).isEmpty() && !added.isEmpty() &&
        added.front() == removed[0] + "\r\n") {
        removed.clear();
        added.removeFirst();
    }
    QList<QByteArray> expected{change.key + '=' + change.value + "\r\n"};
    if (added.size() == 2) {
        expected.prepend('[' + change.section + "]\r\n");
    }
    FuzzCheck((removed.isEmpty() && added == expected) || (removed.isEmpty() && added.isEmpty()),
              "only the key's line changed", after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = FuzzInput(data, size);
    const qsizetype lineEnd = input.indexOf('\n');
    const Change change = ChangeFrom(input.left(lineEnd < 0 ? input.size() : lineEnd));
    const QByteArray before = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    const QByteArray after = WriteIniString(before, change.section, change.key, change.value);
    FuzzCheck(ReadIniString(after, change.section, change.key) == change.value,
              "the key reads back as written", after);
    CheckOtherKeys(before, after, change);
    CheckLines(before, after, change);
    return 0;
}
