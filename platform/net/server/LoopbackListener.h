#pragma once

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace core {
class Timer;
}

namespace net {

// A listening TCP socket on 127.0.0.1, watched by the run loop of the thread that started it: on each
// wake-up every connection waiting is accepted (non-blocking, close-on-exec) and handed to the owner,
// who then owns its descriptor. The backlog is the system's largest (net.core.somaxconn on Linux), so
// that a burst of connections waits there rather than being refused. Used, and closed, on that
// thread only. When the process is out of descriptors (or the kernel out of memory for sockets), it
// stops accepting for a back-off on core::Timer, leaving the connections waiting in the backlog,
// rather than wake for them in a loop.
class LoopbackListener {
public:
    using ConnectionHandler = std::function<void(int fd)>;
    static constexpr core::Duration kBackOff = std::chrono::milliseconds(100);

    explicit LoopbackListener(ConnectionHandler onConnection) : onConnection_(std::move(onConnection)) {}
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // Port 0 takes a free one; port() then tells which. False when the port cannot be taken.
    bool listen(std::uint16_t port);
    void close();
    bool isListening() const { return socket_ >= 0; }
    std::uint16_t port() const { return port_; }
    // Whether it waits out a shortage of descriptors before it accepts again.
    bool isBackingOff() const { return resumeTimer_ != nullptr; }

private:
    void acceptAll();
    void backOff();

    ConnectionHandler onConnection_;
    int socket_ = -1;
    core::RunLoop::WatchId watch_ = 0;
    std::uint16_t port_ = 0;
    std::shared_ptr<core::Timer> resumeTimer_;
};

} // namespace net
