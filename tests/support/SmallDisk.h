#pragma once

#include <QByteArray>
#include <QString>

// A disk that fills up: a small tmpfs of its own mounted over a folder, taken away again with
// the object. Mounting needs root; without it Mounted() is false and the folder is untouched.
class SmallDisk {
  public:
    explicit SmallDisk(const QString& folder, qint64 bytes = 1024 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Takes up the room that is left with the file ".fill"; true once the disk is full.
    bool Fill() const;

    // Why a test that needs a full disk is skipped.
    static constexpr const char* kWhyNot =
        "a full disk is a tmpfs of its own; mounting one needs root";

  private:
    QByteArray folder_;
    bool mounted_ = false;
};

// A folder nothing may be added to while the object lives, even by root (the immutable flag),
// though its files stay writable. Locked() is false where the flag cannot be set.
class LockedFolder {
  public:
    explicit LockedFolder(const QString& folder);
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool Locked() const { return locked_; }

  private:
    bool SetImmutable(bool on) const;

    int fd_ = -1;
    bool locked_ = false;
};
