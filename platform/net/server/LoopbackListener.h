#pragma once

#include "platform/core/RunLoop.h"

#include <cstdint>
#include <functional>

namespace net {

// A listening TCP socket on 127.0.0.1, watched by the run loop of the thread that started it: each
// connection that arrives is accepted (non-blocking, close-on-exec) and handed to the owner, who
// then owns its descriptor. Used, and closed, on that thread only.
class LoopbackListener {
public:
    using ConnectionHandler = std::function<void(int fd)>;

    explicit LoopbackListener(ConnectionHandler onConnection) : onConnection_(std::move(onConnection)) {}
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // Port 0 takes a free one; port() then tells which. False when the port cannot be taken.
    bool listen(std::uint16_t port, int backlog);
    void close();
    bool isListening() const { return socket_ >= 0; }
    std::uint16_t port() const { return port_; }

private:
    void acceptAll();

    ConnectionHandler onConnection_;
    int socket_ = -1;
    core::RunLoop::WatchId watch_ = 0;
    std::uint16_t port_ = 0;
};

} // namespace net
