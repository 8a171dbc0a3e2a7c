/*
 * Listens on a socket of its own and copies bytes both ways between each client and the target
 * socket. One thread accepts and starts a carrier thread for each client; the carrier waits out
 * the delay, connects to the target and then passes data until either side closes. All threads
 * watch stopping_, which the destructor sets before joining them.
 */
#include "support/SlowSocketProxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QFile>
#include <chrono>
#include <cstring>

namespace {

// Bounds how long a quiet poll can keep a thread from noticing stopping_.
constexpr int kPollMs = 50;

sockaddr_un AddressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // The structure starts zeroed and its last byte is never written, so the path stays
    // terminated.
    std::strncpy(address.sun_path, bytes.constData(), sizeof address.sun_path - 1);
    return address;
}

// Copies what one side has to say to the other; false when that side has closed.
bool Pass(int from, int to) {
    char buffer[65536];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got <= 0) {
        return false;
    }
    // A send may take only part: of 100 bytes with 60 sent, the next round sends 40 from offset
    // 60.
    for (ssize_t sent = 0; sent < got;) {
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE and could end the
        // test program.
        const ssize_t n = ::send(to, buffer + sent, got - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += n;
    }
    return true;
}

}  // namespace

SlowSocketProxy::SlowSocketProxy(const QString& target, int delayMs)
    : target_(target), delayMs_(delayMs), path_(dir_.filePath(QStringLiteral("slow"))) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path_);
    if (listener_ >= 0 &&
        (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
         ::listen(listener_, 16) != 0)) {
        ::close(listener_);
        listener_ = -1;
    }
    if (listener_ >= 0) {
        acceptor_ = std::thread([this] { Accept(); });
    }
}

SlowSocketProxy::~SlowSocketProxy() {
    stopping_ = true;
    // The acceptor is joined first: after that nobody adds to carriers_, so the loop below needs
    // no lock.
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (std::thread& carrier : carriers_) {
        carrier.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

void SlowSocketProxy::Accept() {
    pollfd waiting{listener_, POLLIN, 0};
    while (!stopping_) {
        if (::poll(&waiting, 1, kPollMs) <= 0) {
            continue;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            const std::lock_guard<std::mutex> lock(mutex_);
            carriers_.emplace_back([this, client] { Carry(client); });
        }
    }
}

// Owns `client` and closes it on every way out.
void SlowSocketProxy::Carry(int client) {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_);
    // Sleeps in short steps, so that destroying the proxy need not wait for the whole delay.
    while (!stopping_ && std::chrono::steady_clock::now() < due) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(target_);
    bool open = !stopping_ && server >= 0 &&
                ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    while (open && !stopping_) {
        if (::poll(ends, 2, kPollMs) <= 0) {
            continue;
        }
        // A hangup or error goes to Pass as well, whose read then delivers what is left or reports
        // the end. Once one direction has failed, the other is not tried.
        open = !(ends[0].revents & (POLLIN | POLLHUP | POLLERR)) || Pass(client, server);
        open = open && (!(ends[1].revents & (POLLIN | POLLHUP | POLLERR)) || Pass(server, client));
    }
    if (server >= 0) {
        ::close(server);
    }
    ::close(client);
}
