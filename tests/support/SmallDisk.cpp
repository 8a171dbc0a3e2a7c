/*
 * Gives tests two ways to make writing fail: a small tmpfs that can be filled to the last byte,
 * and a folder carrying the immutable flag. Both undo in the destructor only what the constructor
 * managed to do.
 */
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : folder_(QFile::encodeName(folder)) {
    // The default size gives "size=1048576,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder_.constData(), "tmpfs",
                                           MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        ::umount2(folder_.constData(), MNT_DETACH);
    }
}

bool SmallDisk::Fill() const {
    const int fd = ::open((folder_ + "/.fill").constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) {
        return false;
    }
    const QByteArray chunk(65536, '\0');
    ssize_t wrote = 0;
    // A short write still counts as progress; the one after it reports why no more fits. Only
    // ENOSPC counts as full, and an interrupted write is repeated.
    do {
        wrote = ::write(fd, chunk.constData(), chunk.size());
    } while (wrote > 0 || (wrote < 0 && errno == EINTR));
    const bool full = wrote < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

LockedFolder::LockedFolder(const QString& folder)
    : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      locked_(SetImmutable(true)) {}

LockedFolder::~LockedFolder() {
    // With the flag left on, the folder could not be deleted afterwards.
    if (locked_) {
        SetImmutable(false);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool LockedFolder::SetImmutable(bool on) const {
    int flags = 0;
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) {
        return false;
    }
    // Changes one bit of the flags just read, so the others are kept.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
}
