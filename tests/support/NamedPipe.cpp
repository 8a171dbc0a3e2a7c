/*
 * Makes a FIFO and runs a thread that opens its writing end from time to time, which releases
 * blocked readers. The destructor stops that thread before it removes the FIFO.
 */
#include "support/NamedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>

NamedPipe::NamedPipe(QByteArray path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
    // If mkfifo failed, say because the path exists, no thread runs and the destructor leaves the
    // path alone.
    if (made_) {
        releaser_ = std::thread([this] { ReleaseReaders(); });
    }
}

NamedPipe::~NamedPipe() {
    if (releaser_.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        releaser_.join();
    }
    if (made_) {
        ::unlink(path_.constData());
    }
}

// A writer's open that does not block succeeds only while a reader is there.
void NamedPipe::ReleaseReaders() {
    using namespace std::chrono_literals;
    std::unique_lock<std::mutex> lock(mutex_);
    auto wait = 1000ms;
    // False means the time ran out without a stop: the first round takes 1000 ms, later ones 100
    // ms.
    while (!wake_.wait_for(lock, wait, [this] { return stopping_; })) {
        wait = 100ms;
        const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
            ++releases_;
        }
    }
}
