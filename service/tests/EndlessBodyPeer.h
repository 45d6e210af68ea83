#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Thread.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace service::testing {

// A peer on a thread of its own that answers the first request with a head announcing a huge body,
// then sends a body that never ends: as fast as the socket takes it (Flood), or one byte every
// interval on core::Timer, so on virtual time (Trickle). It notes what it sent and whether the
// client hung up (a send failed or the socket was closed).
class EndlessBodyPeer {
public:
    enum class Pace { Flood, Trickle };

    explicit EndlessBodyPeer(Pace pace, core::Duration interval = std::chrono::seconds(10));
    ~EndlessBodyPeer();
    EndlessBodyPeer(const EndlessBodyPeer&) = delete;
    EndlessBodyPeer& operator=(const EndlessBodyPeer&) = delete;

    std::string url() const;
    bool answered() const { return answered_; }
    std::size_t bytesSent() const { return sent_; }
    bool clientHungUp() const { return hungUp_; }

private:
    struct Connection;

    Pace pace_;
    core::Duration interval_;
    std::uint16_t port_ = 0; // set before the constructor returns
    std::atomic<bool> answered_{false};
    std::atomic<std::size_t> sent_{0};
    std::atomic<bool> hungUp_{false};
    std::shared_ptr<Connection> connection_; // on the peer's thread
    core::Thread thread_;
};

} // namespace service::testing
