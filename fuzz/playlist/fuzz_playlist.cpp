// Play list files. Whatever the bytes, no path read from them holds a line end or a NUL, and the
// paths written out read back the same; a file as the program writes it reads back byte for byte.
#include "FuzzCheck.h"
#include "playlist/PlayListFile.h"

namespace {

// CR LF after every line, no other line end and no NUL: what FormatPlayList gives.
bool AsTheProgramWritesIt(const QByteArray& content) {
    if (content.contains('\0') || (!content.isEmpty() && !content.endsWith("\r\n"))) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content = FuzzInput(data, size);
    const QList<QByteArray> paths = ParsePlayList(content);
    for (const QByteArray& path : paths) {
        FuzzCheck(!path.contains('\r') && !path.contains('\n') && !path.contains('\0'),
                  "a path holds no line end and no NUL", path);
    }
    const QByteArray written = FormatPlayList(paths);
    FuzzCheck(ParsePlayList(written) == paths, "the paths written read back the same", written);
    if (AsTheProgramWritesIt(content)) {
        FuzzCheck(written == content, "a list as written reads back byte for byte", written);
    }
    return 0;
}
