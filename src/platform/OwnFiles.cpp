#include "platform/OwnFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <ctime>

namespace {

FileContent Unreadable(const QString& reason) {
    return {FileContent::Status::Unreadable, {}, reason};
}

FileContent FromErrno(int error) {
    if (error == ENOENT) {
        return {};
    }
    return Unreadable(qt_error_string(error));
}

QString NotRegular() {
    return QStringLiteral("Není to obyčejný soubor");
}

QString TooLarge(qint64 limit) {
    return QStringLiteral("Soubor je větší než %1 MB").arg(limit / kMegabyte);
}

// Reads the open file to its end; false with errno set, or with `bytes` over `limit`.
bool ReadToEnd(int fd, qint64 size, qint64 limit, QByteArray& bytes) {
    bytes.reserve(static_cast<qsizetype>(std::min(size, limit) + 1));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        bytes.append(chunk, got);
        if (bytes.size() > limit) {
            return false;
        }
    }
}

}  // namespace

FileContent ReadRegularFile(const QString& path, qint64 limit) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Look before opening: opening a FIFO waits for a writer, opening a device may act on it.
    if (::stat(native.constData(), &st) != 0) {
        return FromErrno(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return Unreadable(NotRegular());
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return FromErrno(errno);
    }
    FileContent content;
    // The name may have been changed between the look and the opening.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        content = Unreadable(NotRegular());
    } else if (st.st_size > limit) {
        content = Unreadable(TooLarge(limit));
    } else if (!ReadToEnd(fd, st.st_size, limit, content.bytes)) {
        content =
            Unreadable(content.bytes.size() > limit ? TooLarge(limit) : qt_error_string(errno));
    } else {
        content.status = FileContent::Status::Read;
    }
    ::close(fd);
    return content;
}

namespace {

// "<name>." followed by exactly six ASCII letters.
bool IsSaveFileOf(const QByteArray& entry, const QByteArray& name) {
    if (entry.size() != name.size() + 7 || !entry.startsWith(name + '.')) {
        return false;
    }
    for (qsizetype i = name.size() + 1; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

// A save that is going on touches its file all the time; one untouched for a minute is over.
bool IsStaleOwnFile(int dirFd, const char* entry) {
    constexpr time_t kQuiet = 60;
    struct stat st {};
    return ::fstatat(dirFd, entry, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid() && st.st_mtime + kQuiet < std::time(nullptr);
}

}  // namespace

int RemoveStaleSaveFiles(const QString& path) {
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    DIR* dir = name.isEmpty() ? nullptr : ::opendir(QFile::encodeName(info.path()).constData());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsSaveFileOf(entry->d_name, name) && IsStaleOwnFile(::dirfd(dir), entry->d_name) &&
            ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}
