#include "playlist/TrackFiles.h"

#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "playlist/TrackList.h"

namespace fs = std::filesystem;

const QString kMediaFileFilter = QStringLiteral(
    "Podporované soubory|*.mp3;*.wav;*.mid;*.rmi;*.avi;*.mpg;*.mpeg;*.wma|"
    "Audio module files (*.mp3;*.wav;*.wma)|*.mp3;*.wav;*.wma|"
    "Midi module files (*.mid;*.rmi)|*.mid;*.rmi|"
    "Video files (*.avi;*.mpg;*.mpeg)|*.avi;*.mpg;*.mpeg|"
    "Všechny soubory (*.*)|*.*");
const QString kPlayListFileFilter = QStringLiteral("Soubory seznamů skladeb (*.plf)|*.plf");

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The dialogs hide the last bracketed pattern list, so the description shows as it is.
        const QString& description = parts[i];
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        std::replace(patterns.begin(), patterns.end(), QStringLiteral("*.*"), QStringLiteral("*"));
        entries << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QByteArray FileExtension(const QByteArray& path) {
    const QByteArray name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QByteArray() : name.mid(dot);
}

bool IsSupportedFile(const QByteArray& path) {
    static const QList<QByteArray> kSupported = {".mp3", ".avi", ".mpg", ".mid",
                                                 ".rmi", ".wav", ".wma", ".mpeg"};
    return kSupported.contains(FileExtension(path).toLower());
}

QList<QByteArray> FilterSupported(const QList<QByteArray>& paths) {
    QList<QByteArray> kept;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(kept), IsSupportedFile);
    return kept;
}

namespace {

// `entered` holds the real paths of the folders on the way down, so a link back up is skipped.
void ScanInto(QList<QByteArray>& list, const QByteArray& folder, bool subfolders,
              std::vector<fs::path>& entered) {
    QByteArray prefix = folder;
    if (!prefix.isEmpty() && !prefix.endsWith('/')) {
        prefix += '/';
    }
    const fs::path dir(prefix.isEmpty() ? std::string(".") : prefix.toStdString());
    std::error_code error;
    const fs::path real = fs::canonical(dir, error);
    if (error || std::find(entered.begin(), entered.end(), real) != entered.end()) {
        return;
    }
    QList<QByteArray> folders;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const QByteArray name = QByteArray::fromStdString(it->path().filename().native());
        std::error_code typeError;
        if (!it->is_directory(typeError)) {
            list.append(prefix + name);
        } else if (!name.startsWith('.')) {
            folders.append(name);
        }
    }
    if (!subfolders) {
        return;
    }
    entered.push_back(real);
    for (const QByteArray& name : folders) {
        ScanInto(list, prefix + name, true, entered);
    }
    entered.pop_back();
}

}  // namespace

void ScanFolder(QList<QByteArray>& list, const QByteArray& folder, bool subfolders) {
    std::vector<fs::path> entered;
    ScanInto(list, folder, subfolders, entered);
}

QList<QByteArray> DroppedCandidates(const QByteArray& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path.toStdString(), error);
    if (error) {
        return {};
    }
    if (!fs::is_directory(status)) {
        return {path};
    }
    QList<QByteArray> files;
    ScanFolder(files, path, false);
    return files;
}
