#include "playlist/PlayListFile.h"

#include <cerrno>

#include "platform/Error.h"
#include "platform/OwnFiles.h"
#include "platform/Paths.h"

namespace {
constexpr qint64 kMaxListSize = 256 * kMegabyte;
}  // namespace

QList<QByteArray> ParsePlayList(const QByteArray& content) {
    const qsizetype nul = content.indexOf('\0');
    const qsizetype end = nul < 0 ? content.size() : nul;
    QList<QByteArray> paths;
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        paths.append(content.sliced(start, i - start));
        if (c == '\r' && i + 1 < end && content[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < end) {
        paths.append(content.sliced(start, end - start));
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
        throw AppError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, qt_error_string(ENOENT)));
    }
    return *std::move(paths);
}

void SavePlayListFile(const QString& fileName, const QList<QByteArray>& paths) {
    if (const std::optional<QString> failure = SaveWholeFile(fileName, FormatPlayList(paths))) {
        throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, *failure));
    }
}

QString AutoPlayListPath() {
    return Paths::StateDirectory() + QStringLiteral("PlayList.plf");
}
