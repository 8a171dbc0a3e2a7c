#pragma once

#include <QString>
#include <atomic>
#include <ostream>
#include <thread>

// Hostile things standing where the program expects one of its own files.
enum class SpecialFile {
    Fifo,         // opening it for reading waits for a writer
    DevZeroLink,  // a link to /dev/zero: reading never ends
    Directory,
    WriteOnly,    // mode 0200: writable, not readable (root reads it all the same)
    Oversized,    // a sparse regular file one byte over the given limit
    FailingRead,  // a link to /proc/self/mem: opens as a regular file, every read fails
};

struct SpecialFileCase {
    const char* name;
    SpecialFile kind;
};

// Every kind, for tables.
extern const SpecialFileCase kSpecialFiles[6];

// Makes `kind` at `path` (`oversize` is the limit an Oversized file exceeds). False when this
// kind cannot be shown by the user running the test (mode 0200 as root).
bool MakeSpecialFile(const QString& path, SpecialFile kind, qint64 oversize);

// What stands at `path`, not following a link: type, mode, size, inode, change time and link
// target. Equal fingerprints mean nothing was written over it or put in its place.
QString Fingerprint(const QString& path);

// Lets go of anyone who opens the FIFO at `path` for reading (by opening its other end in
// turn) and counts them, so a reader that should never have opened it shows instead of hanging.
class FifoWatch {
  public:
    explicit FifoWatch(const QString& path);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    int Readers() const { return readers_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<int> readers_{0};
    std::thread thread_;
};

// Names the case in test output.
inline void PrintTo(const SpecialFileCase& c, std::ostream* out) {
    *out << c.name;
}
