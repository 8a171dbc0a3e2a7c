#include "taginfo/CoverFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include "platform/OwnFiles.h"

namespace {

// The picture's kind from its first bytes, as a viewer tells it by the name.
QString Suffix(const QByteArray& picture) {
    if (picture.startsWith("\xFF\xD8\xFF")) {
        return QStringLiteral(".jpg");
    }
    if (picture.startsWith("\x89PNG")) {
        return QStringLiteral(".png");
    }
    if (picture.startsWith("GIF8")) {
        return QStringLiteral(".gif");
    }
    if (picture.startsWith("BM")) {
        return QStringLiteral(".bmp");
    }
    return QStringLiteral(".img");
}

}  // namespace

QString CoverFile(const QByteArray& picture, const QString& folder) {
    if (picture.isEmpty() || folder.isEmpty()) {
        return {};
    }
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex());
    const QString path = folder + QStringLiteral("cover-") + hash + Suffix(picture);
    // A save puts a file there only whole, so one of the right size is the picture itself.
    const QFileInfo there(path);
    if (there.isFile() && there.size() == picture.size()) {
        return path;
    }
    return SaveWholeFile(path, picture) ? QString() : path;
}
