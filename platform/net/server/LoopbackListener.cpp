/*
 * Opens a non-blocking listening socket on the loopback address, reads back the port the system
 * bound, and registers acceptAll() with the current run loop. acceptAll() passes every pending
 * connection to the owner's callback until accept would block or fails. On a shortage of
 * descriptors or memory, backOff() stops watching the socket, and a timer re-arms the watch and
 * retries after kBackOff.
 */
#include "platform/net/server/LoopbackListener.h"

#include "platform/core/Timer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <limits>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

LoopbackListener::~LoopbackListener() {
    close();
}

bool LoopbackListener::listen(std::uint16_t port) {
    // The system caps the backlog at its own largest, which is what this asks for.
    constexpr int kLargestBacklog = std::numeric_limits<int>::max();
    close();
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0)
        return false;
    const int yes = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, kLargestBacklog) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(socket_);
        socket_ = -1;
        return false;
    }
    port_ = ntohs(address.sin_port);
    watch_ =
        core::RunLoop::current().watchFd(socket_, core::RunLoop::Readable, [this](unsigned) { acceptAll(); });
    return true;
}

void LoopbackListener::close() {
    if (socket_ < 0)
        return;
    if (resumeTimer_) {
        resumeTimer_->invalidate();
        resumeTimer_.reset();
    }
    core::RunLoop::current().unwatchFd(watch_);
    ::close(socket_);
    socket_ = -1;
}

void LoopbackListener::acceptAll() {
    while (socket_ >= 0) {
        const int fd = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            onConnection_(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue; // a peer that went away before it was taken
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            backOff(); // the listener stays readable: watching it now would wake the loop at once
        // Would-block ends the drain; other failures also return and wait for the next wake-up.
        return;
    }
}

void LoopbackListener::backOff() {
    core::RunLoop::current().changeFdEvents(watch_, 0);
    // The timer captures this; close() invalidates it, so it cannot fire on a closed or destroyed
    // listener.
    resumeTimer_ = core::Timer::scheduledTimer(kBackOff, false, [this](core::Timer&) {
        resumeTimer_.reset();
        core::RunLoop::current().changeFdEvents(watch_, core::RunLoop::Readable);
        acceptAll();
    });
}

} // namespace net
