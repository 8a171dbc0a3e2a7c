// Play list files. Whatever the bytes, no path read from them holds a line end or a NUL, every
// line of an 8-bit file without a NUL is a path, and the paths written out read back the same
// (unless the file written begins as UTF-16 would); a file as the program writes it reads back
// byte for byte.
#include "FuzzCheck.h"
#include "playlist/PlayListFile.h"

namespace {

// Read as UTF-16, not as the file system's bytes.
bool HasUtf16Mark(const QByteArray& content) {
    return content.startsWith("\xff\xfe") || content.startsWith("\xfe\xff");
}

// CR LF after every line, no other line end and no NUL: what FormatPlayList gives.
bool AsTheProgramWritesIt(const QByteArray& content) {
    if (content.contains('\0') || (!content.isEmpty() && !content.endsWith("\r\n")) ||
        HasUtf16Mark(content)) {
        return false;
    }
    // Every line end is CR LF: as many CR as LF, and each LF right after a CR.
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] == '\n' && (i == 0 || content[i - 1] != '\r')) {
            return false;
        }
    }
    return content.count('\r') == content.count('\n');
}

// The lines of an 8-bit list, split another way, without those that hold a NUL: a bad line
// costs no other line.
QList<QByteArray> LinesWithoutNul(QByteArray content) {
    content.replace("\r\n", "\n").replace('\r', '\n');
    if (content.isEmpty()) {
        return {};
    }
    // The last line's end adds no line.
    if (content.endsWith('\n')) {
        content.chop(1);
    }
    QList<QByteArray> lines;
    for (const QByteArray& line : content.split('\n')) {
        if (!line.contains('\0')) {
            lines.append(line);
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content = FuzzInput(data, size);
    const QList<QByteArray> paths = ParsePlayList(content);
    for (const QByteArray& path : paths) {
        FuzzCheck(!path.contains('\r') && !path.contains('\n') && !path.contains('\0'),
                  "a path holds no line end and no NUL", path);
    }
    if (!HasUtf16Mark(content)) {
        FuzzCheck(paths == LinesWithoutNul(content), "every line without a NUL is a path", content);
    }
    const QByteArray written = FormatPlayList(paths);
    // Names the program adds begin with "/"; a list whose first name begins with the bytes of a
    // UTF-16 mark (only a name read from a list can) is read back as UTF-16.
    if (!HasUtf16Mark(written)) {
        FuzzCheck(ParsePlayList(written) == paths, "the paths written read back the same", written);
    }
    if (AsTheProgramWritesIt(content)) {
        FuzzCheck(written == content, "a list as written reads back byte for byte", written);
    }
    return 0;
}
