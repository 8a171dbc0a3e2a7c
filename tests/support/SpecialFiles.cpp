/*
 * Puts awkward files where a program expects its own, describes what stands at a path so that a
 * test can compare before and after, and watches a FIFO for readers from a thread. Links are
 * examined themselves and not followed.
 */
#include "support/SpecialFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <chrono>

// A new kind needs an entry here, the array size raised in both places and a case in
// MakeSpecialFile.
const SpecialFileCase kSpecialFiles[6] = {
    {"FIFO", SpecialFile::Fifo},
    {"link to /dev/zero", SpecialFile::DevZeroLink},
    {"directory", SpecialFile::Directory},
    {"mode 0200", SpecialFile::WriteOnly},
    {"over the size limit", SpecialFile::Oversized},
    {"read error", SpecialFile::FailingRead},
};

bool MakeSpecialFile(const QString& path, SpecialFile kind, qint64 oversize) {
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
        case SpecialFile::Fifo:
            return ::mkfifo(native.constData(), 0600) == 0;
        case SpecialFile::DevZeroLink:
            return ::symlink("/dev/zero", native.constData()) == 0;
        case SpecialFile::Directory:
            return QDir().mkpath(path);
        case SpecialFile::WriteOnly: {
            // O_EXCL refuses a path already in use. Mode 0200 governs later opens; this descriptor
            // can write the 15 bytes regardless.
            const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0200);
            const bool written = fd >= 0 && ::write(fd, "[Cas]\r\nLeft=1\r\n", 15) == 15;
            ::close(fd);
            return written && ::geteuid() != 0;
        }
        case SpecialFile::Oversized: {
            QFile file(path);
            // Growing by resize writes no data: a limit of 1000 gives a file of size 1001.
            return file.open(QIODevice::WriteOnly) && file.resize(oversize + 1);
        }
        case SpecialFile::FailingRead:
            // The link leads to the memory of whichever process opens it, and reading from offset
            // 0 meets an unmapped address.
            return ::symlink("/proc/self/mem", native.constData()) == 0;
    }
    return false;
}

QString Fingerprint(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        return QStringLiteral("nothing");
    }
    char target[256] = {};
    if (S_ISLNK(st.st_mode)) {
        // readlink adds no terminator; the zeroed array and the byte held back provide it.
        [[maybe_unused]] const ssize_t length =
            ::readlink(native.constData(), target, sizeof target - 1);
    }
    return QStringLiteral("mode %1 size %2 inode %3 changed %4.%5 target %6")
        .arg(st.st_mode, 0, 8)
        .arg(st.st_size)
        .arg(st.st_ino)
        .arg(st.st_ctim.tv_sec)
        .arg(st.st_ctim.tv_nsec)
        .arg(QString::fromLocal8Bit(target));
}

FifoWatch::FifoWatch(const QString& path)
    : thread_([this, native = QFile::encodeName(path)] {
          while (!stop_) {
              struct stat st {};
              // Checked each round, so the watch may start before the FIFO exists, and a regular
              // file at the path is not opened for writing.
              if (::lstat(native.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
                  // Succeeds only while someone holds the reading end open.
                  const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      // Counts successful opens, one a round at most.
                      ++readers_;
                      ::close(fd);
                  }
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
      }) {}

FifoWatch::~FifoWatch() {
    stop_ = true;
    thread_.join();
}
