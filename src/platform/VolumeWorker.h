#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <mutex>
#include <optional>

class Volume;

// Reads and sets the system's volume off the main thread: the sound server may be slow, or gone
// until the call's bound runs out, and no window waits for it. Everything asked runs in the order
// asked; of writes asked while one is in hand only the last is made.
class VolumeWorker {
  public:
    explicit VolumeWorker(Volume& volume);
    // Waits for what is in hand.
    ~VolumeWorker();
    VolumeWorker(const VolumeWorker&) = delete;
    VolumeWorker& operator=(const VolumeWorker&) = delete;

    // The player's level of the default wave output (0..255, as ReadWaveVolume gives it), handed
    // to `done` on the main thread unless `receiver` is gone by then.
    void Read(QObject* receiver, std::function<void(int level)> done);
    // Sets the wave and MIDI outputs to `level` (0..255).
    void Write(int level);
    // Until everything asked so far has been done.
    void Wait();

  private:
    void WritePending();

    Volume& volume_;
    QThreadPool pool_;
    std::mutex mutex_;
    std::optional<int> pending_;
    bool writing_ = false;
};
