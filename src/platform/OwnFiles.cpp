#include "platform/OwnFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <tuple>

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

std::optional<FileStamp> StampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    auto ns = [](const timespec& time) {
        return static_cast<qint64>(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return FileStamp{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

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

TextLine LineAt(const QByteArray& text, qsizetype start) {
    qsizetype end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
        ++end;
    }
    qsizetype next = end;
    if (next < text.size()) {
        const bool crLf = text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n';
        next += crLf ? 2 : 1;
    }
    return {start, end, next};
}

std::optional<QStringConverter::Encoding> Utf16Mark(const QByteArray& bytes) {
    if (bytes.startsWith("\xff\xfe")) {
        return QStringConverter::Utf16LE;
    }
    if (bytes.startsWith("\xfe\xff")) {
        return QStringConverter::Utf16BE;
    }
    return std::nullopt;
}

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kSaveFileLetters = 6;

// Why the existing file may not be written (0 when it may): root passes access(2) for any
// file, so one without a write bit is read-only all the same.
int WhyReadOnly(const QByteArray& native, const struct stat& st) {
    if (::access(native.constData(), W_OK) != 0) {
        return errno;
    }
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

// The file a link leads to, so that the link stays; the name itself while there is no file.
QByteArray SaveTarget(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    char* resolved = ::realpath(native.constData(), nullptr);
    if (resolved == nullptr) {
        return native;
    }
    const QByteArray target(resolved);
    std::free(resolved);
    return target;
}

// Makes "<target>.XXXXXX" for this save alone, the letters chosen at random.
int CreateSaveFile(const QByteArray& target, mode_t mode, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < kSaveFileLetters; ++i) {
            name += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters) -
                                                                 1)];
        }
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A file system without owners or modes has none to keep, which is no reason to fail a save.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    // Only root may give a file away; anyone may keep a group of their own.
    const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
    std::ignore = ::fchown(fd, owner, old.st_gid);
    // After the owner: a change of owner clears the set-ID bits.
    std::ignore = ::fchmod(fd, old.st_mode & 07777);
}

// Writes all of `content` from the file's start; gives 0 or the system's error.
int WriteFromStart(int fd, const QByteArray& content) {
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t wrote =
            ::pwrite(fd, content.constData() + done, static_cast<size_t>(content.size() - done),
                     static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            // Nothing taken and no error named: there is no room.
            return wrote < 0 ? errno : ENOSPC;
        }
        done += wrote;
    }
    return 0;
}

// Makes sure every byte is on the disk, then lets go of the file; the first failure counts.
int SyncAndClose(int fd, int error) {
    if (error == 0 && ::fdatasync(fd) != 0) {
        error = errno;
    }
    // After EINTR the descriptor is gone all the same, and its data is on the disk already.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    return error;
}

int ReplaceByRename(int fd, const QByteArray& temporary, const QByteArray& target,
                    const QByteArray& content) {
    int error = SyncAndClose(fd, WriteFromStart(fd, content));
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.constData());
    }
    return error;
}

// For a writable file in a folder we may not add to (set up so by an administrator): not
// atomic, but the only way to keep what the user chose. Room for the whole content is reserved
// before a byte is written, so a full disk leaves the file as it was.
int WriteInPlace(const QByteArray& target, const QByteArray& content) {
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    do {
        error = content.isEmpty() ? 0 : ::posix_fallocate(fd, 0, content.size());
    } while (error == EINTR);
    if (error == 0) {
        error = WriteFromStart(fd, content);
    }
    if (error == 0 && ::ftruncate(fd, content.size()) != 0) {
        error = errno;
    }
    return SyncAndClose(fd, error);
}

// Gives 0 or the system's error.
int Save(const QByteArray& target, const struct stat* old, const QByteArray& content) {
    QByteArray temporary;
    // The old file's mode is set once the file is ours alone; a new file takes the usual one.
    const int fd = CreateSaveFile(target, old != nullptr ? 0600 : 0666, temporary);
    if (fd >= 0) {
        if (old != nullptr) {
            KeepOwnerAndMode(fd, *old);
        }
        return ReplaceByRename(fd, temporary, target, content);
    }
    if (old != nullptr && (errno == EACCES || errno == EPERM)) {
        return WriteInPlace(target, content);
    }
    return errno;
}

}  // namespace

bool IsReadOnlyFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    return ::stat(native.constData(), &st) == 0 && WhyReadOnly(native, st) != 0;
}

std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& content) {
    const QByteArray target = SaveTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        return NotRegular();
    }
    int error = exists ? WhyReadOnly(target, old) : 0;
    if (error == 0) {
        error = Save(target, exists ? &old : nullptr, content);
    }
    if (error != 0) {
        return qt_error_string(error);
    }
    return std::nullopt;
}

namespace {

// "<name>." followed by exactly six ASCII letters.
bool IsSaveFileOf(const QByteArray& entry, const QByteArray& name) {
    if (entry.size() != name.size() + 1 + kSaveFileLetters || !entry.startsWith(name + '.')) {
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
