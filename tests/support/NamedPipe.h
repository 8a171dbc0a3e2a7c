#pragma once

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A named pipe for the life of the object. Whoever is still blocked opening it for reading a
// second after it was made is let go by a writer that opens and closes it, so that a test of
// something that must not block fails instead of hanging; Releases() counts those.
class NamedPipe {
  public:
    explicit NamedPipe(QByteArray path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool Made() const { return made_; }
    const QByteArray& Path() const { return path_; }
    int Releases() const { return releases_; }

  private:
    void ReleaseReaders();

    QByteArray path_;
    bool made_ = false;
    std::atomic<int> releases_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread releaser_;
};
