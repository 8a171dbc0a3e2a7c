#include "playlist/TrackFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <QCollator>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "platform/ShownText.h"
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

bool CanBeListed(const QByteArray& path) {
    return !path.contains('\n') && !path.contains('\r') && !path.contains('\0');
}

qsizetype RemoveUnlistable(QList<QByteArray>& paths) {
    return paths.removeIf([](const QByteArray& path) { return !CanBeListed(path); });
}

void SortByName(QList<QByteArray>& names) {
    // The C locale names no language and would collate by code points, capitals first: the
    // program's own language then.
    QCollator collator(QLocale().language() == QLocale::C ? CzechLocale() : QLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A key per name: comparing keys is far quicker than collating the names at every step.
    std::vector<std::pair<QCollatorSortKey, QByteArray>> keyed;
    keyed.reserve(names.size());
    for (QByteArray& name : names) {
        keyed.emplace_back(collator.sortKey(QFile::decodeName(name)), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (qsizetype i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
}

namespace {

// One scan: every folder it enters, by device and inode, so that no arrangement of links can
// lead it into a folder twice.
class Walk {
  public:
    Walk(QList<QByteArray>& list, const ScanProgress& progress)
        : list_(list), progress_(progress), devices_(DeviceFileSystem()) {}

    void Folder(const QByteArray& folder, bool subfolders);

  private:
    static std::optional<dev_t> DeviceFileSystem();
    bool Enter(int fd);
    bool IsPseudoFileSystem(int fd, dev_t device) const;
    bool IsFolder(int dirFd, const dirent& entry) const;
    void Found(const QByteArray& prefix, const char* name);
    QList<QByteArray> List(DIR* dir, const QByteArray& prefix);

    QList<QByteArray>& list_;
    const ScanProgress& progress_;
    const std::optional<dev_t> devices_;
    std::set<std::pair<dev_t, ino_t>> entered_;
    qsizetype supported_ = 0;
    bool stopped_ = false;
};

// statfs cannot tell devtmpfs from tmpfs; the device file system is the one mounted on /dev.
std::optional<dev_t> Walk::DeviceFileSystem() {
    struct stat dev {};
    struct stat root {};
    if (::stat("/dev", &dev) != 0 || ::stat("/", &root) != 0 || dev.st_dev == root.st_dev) {
        return std::nullopt;
    }
    return dev.st_dev;
}

bool Walk::Enter(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && !IsPseudoFileSystem(fd, st.st_dev) &&
           entered_.insert({st.st_dev, st.st_ino}).second;
}

// Kernel file systems hold no music, are large, and some lead round in circles.
bool Walk::IsPseudoFileSystem(int fd, dev_t device) const {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) == 0) {
        switch (fs.f_type) {
            case PROC_SUPER_MAGIC:
            case SYSFS_MAGIC:
            case DEVPTS_SUPER_MAGIC:
            case CGROUP_SUPER_MAGIC:
            case CGROUP2_SUPER_MAGIC:
                return true;
            default:
                break;
        }
    }
    return device == devices_;
}

// Links count as what they lead to, as the folder would be listed by the system.
bool Walk::IsFolder(int dirFd, const dirent& entry) const {
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
        return entry.d_type == DT_DIR;
    }
    struct stat st {};
    return ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

void Walk::Found(const QByteArray& prefix, const char* name) {
    list_.append(prefix + name);
    // Counted only for the progress shown; the caller filters the list itself.
    if (!progress_) {
        return;
    }
    if (IsSupportedFile(list_.back())) {
        ++supported_;
    }
    stopped_ = !progress_(supported_);
}

void Walk::Folder(const QByteArray& folder, bool subfolders) {
    QByteArray prefix = folder;
    if (!prefix.isEmpty() && !prefix.endsWith('/')) {
        prefix += '/';
    }
    const int fd = ::open(prefix.isEmpty() ? "." : prefix.constData(),
                          O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (!Enter(fd)) {
        ::close(fd);
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    const QList<QByteArray> folders = List(dir, prefix);
    ::closedir(dir);
    for (qsizetype i = 0; subfolders && !stopped_ && i < folders.size(); ++i) {
        Folder(prefix + folders[i], true);
    }
}

// Adds the folder's files in the order of their names; gives the names of its subfolders to
// enter, in the same order.
QList<QByteArray> Walk::List(DIR* dir, const QByteArray& prefix) {
    QList<QByteArray> files;
    QList<QByteArray> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0) {
            continue;
        }
        if (!IsFolder(::dirfd(dir), *entry)) {
            files.append(QByteArray(name));
        } else if (name[0] != '.') {
            folders.append(QByteArray(name));
        }
    }
    SortByName(files);
    SortByName(folders);
    for (qsizetype i = 0; !stopped_ && i < files.size(); ++i) {
        Found(prefix, files[i].constData());
    }
    return folders;
}

}  // namespace

void ScanFolder(QList<QByteArray>& list, const QByteArray& folder, bool subfolders,
                const ScanProgress& progress) {
    Walk(list, progress).Folder(folder, subfolders);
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
