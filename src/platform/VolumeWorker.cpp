/*
 * Runs volume reads and writes in the background, one at a time. Write() only stores the newest
 * level under the mutex, and a single WritePending() task applies stored levels until none is
 * left, so levels set in quick succession collapse into the last.
 */
#include "platform/VolumeWorker.h"

#include "platform/Background.h"
#include "platform/Volume.h"

VolumeWorker::VolumeWorker(Volume& volume) : volume_(volume) {
    pool_.setMaxThreadCount(1);  // one at a time, in order
    pool_.setExpiryTimeout(5000);
}

VolumeWorker::~VolumeWorker() {
    pool_.waitForDone();
}

void VolumeWorker::Read(QObject* receiver, std::function<void(int level)> done) {
    RunInBackground<int>(
        pool_, receiver, [&volume = volume_] { return ReadWaveVolume(volume); }, std::move(done));
}

void VolumeWorker::Write(int level) {
    const std::lock_guard lock(mutex_);
    pending_ = level;
    if (!writing_) {
        writing_ = true;
        pool_.start([this] { WritePending(); });
    }
}

void VolumeWorker::WritePending() {
    for (;;) {
        int level = 0;
        {
            const std::lock_guard lock(mutex_);
            if (!pending_) {
                // Cleared under the lock that found nothing pending, so a later Write() knows to
                // start a new task.
                writing_ = false;
                return;
            }
            level = *std::exchange(pending_, std::nullopt);
        }
        // Called with the mutex released, so Write() need not wait for the sound server.
        SetWaveVolume(volume_, level);
        SetMidiVolume(volume_, level);
    }
}

void VolumeWorker::Wait() {
    pool_.waitForDone();
}
