#include "playlist/PlayListFile.h"

#include <QFile>
#include <QSaveFile>

#include "platform/Error.h"
#include "platform/Paths.h"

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

QList<QByteArray> LoadPlayListFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw AppError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    }
    return ParsePlayList(content);
}

void SavePlayListFile(const QString& fileName, const QList<QByteArray>& paths) {
    QSaveFile file(fileName);
    const QByteArray content = FormatPlayList(paths);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        throw AppError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
}

QString AutoPlayListPath() {
    return Paths::StateDirectory() + QStringLiteral("PlayList.plf");
}
