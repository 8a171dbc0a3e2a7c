#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <list>
#include <mutex>
#include <thread>

// A Unix socket in front of another that passes every connection on only after a delay, as a
// sound server whose output is slow to wake answers. Each connection is carried by a thread of
// its own. Only bytes pass, no descriptors: a PulseAudio client must not share memory with its
// server through it (enable-shm = no).
class SlowSocketProxy {
  public:
    SlowSocketProxy(const QString& target, int delayMs);
    ~SlowSocketProxy();
    SlowSocketProxy(const SlowSocketProxy&) = delete;
    SlowSocketProxy& operator=(const SlowSocketProxy&) = delete;

    bool Listening() const { return listener_ >= 0; }
    QString Path() const { return path_; }

  private:
    void Accept();
    void Carry(int client);

    QString target_;
    int delayMs_;
    QTemporaryDir dir_;
    QString path_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::list<std::thread> carriers_;
    std::thread acceptor_;
};
