/*
 * Turns list files into paths and back, working on bytes so that names which are no valid text
 * survive. Loading goes from ReadRegularFile through the UTF-16 check to the splitting into lines;
 * saving joins the paths and gives them to SaveWholeFile. Both report failure as an AppError with
 * the file's name and a reason.
 */
#include "playlist/PlayListFile.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>

#include "platform/Error.h"
#include "platform/OwnFiles.h"
#include "platform/Paths.h"

namespace {

constexpr qint64 kMaxListSize = 256 * kMegabyte;

// A list another program saved in UTF-16 gives its names as the file system's bytes.
QByteArray AsFileSystemBytes(const QByteArray& content) {
    const std::optional<QStringConverter::Encoding> encoding = Utf16Mark(content);
    if (!encoding) {
        // Without a UTF-16 mark the bytes pass through undecoded, whatever their encoding.
        return content;
    }
    // The decoder leaves out the byte-order mark.
    QStringDecoder decoder(*encoding);
    return QFile::encodeName(decoder.decode(content));
}

}  // namespace

QList<QByteArray> ParsePlayList(const QByteArray& content) {
    const QByteArray text = AsFileSystemBytes(content);
    QList<QByteArray> paths;
    for (qsizetype at = 0; at < text.size();) {
        const TextLine line = LineAt(text, at);
        const QByteArray path = text.sliced(line.start, line.end - line.start);
        // No file's name holds a NUL; the lines after it are still good.
        if (!path.contains('\0')) {
            paths.append(path);
        }
        // The loop ends only because LineAt puts next beyond the line just read. After a final CR
        // LF it equals the size, so no empty path is added at the end.
        at = line.next;
    }
    return paths;
}

QByteArray FormatPlayList(const QList<QByteArray>& paths) {
    QByteArray content;
    for (const QByteArray& path : paths) {
        content += path;
        content += "\r\n";
    }
    return content;
}

std::optional<QList<QByteArray>> LoadPlayListFileIfPresent(const QString& fileName) {
    const FileContent content = ReadRegularFile(fileName, kMaxListSize);
    switch (content.status) {
        case FileContent::Status::Missing:
            return std::nullopt;
        case FileContent::Status::Unreadable:
            throw AppError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, content.reason));
        case FileContent::Status::Read:
            break;
    }
    return ParsePlayList(content.bytes);
}

QList<QByteArray> LoadPlayListFile(const QString& fileName) {
    std::optional<QList<QByteArray>> paths = LoadPlayListFileIfPresent(fileName);
    if (!paths) {
        // The optional carries no reason for a missing file, so the text is made from ENOENT, in
        // the same form as for an unreadable one.
        throw AppError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, qt_error_string(ENOENT)));
    }
    return *std::move(paths);
}

void SavePlayListFile(const QString& fileName, const QList<QByteArray>& paths) {
    // SaveWholeFile returns a value only on failure, and that value is the reason.
    if (const std::optional<QString> failure = SaveWholeFile(fileName, FormatPlayList(paths))) {
        throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, *failure));
    }
}

QString AutoPlayListPath() {
    return Paths::StateDirectory() + QStringLiteral("PlayList.plf");
}
