#pragma once

#include "platform/core/RunLoop.h"
#include "platform/net/server/LoopbackListener.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace simulator {

// The sending end of the push channel: a TCP listener on 127.0.0.1, driven by the run loop of the
// thread that creates it. A phone's channel connects and says whose it is in its first line,
// {"token": "<the device token text it signs in with as appleId>"}; from then on it is sent one JSON
// payload per line. A first line that is not such a greeting, or a greeting longer than
// maxGreetingLength, closes the connection; whatever a channel sends after its greeting is ignored.
// A channel that lets more than maxPendingBytes of payloads pile up unread is closed.
class PushChannelServer {
public:
    static constexpr std::size_t maxGreetingLength = 1024;
    static constexpr std::size_t maxTokenLength = 256;
    static constexpr std::size_t maxPendingBytes = std::size_t{1} << 20;

    PushChannelServer() = default;
    ~PushChannelServer();
    PushChannelServer(const PushChannelServer&) = delete;
    PushChannelServer& operator=(const PushChannelServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: an ephemeral one). Answers whether it could.
    bool listen(std::uint16_t port);
    std::uint16_t port() const { return listener_.port(); }
    // Stops listening and closes every channel.
    void close();

    // Sends the line (a newline is added) to every channel greeted with the token; answers how many.
    std::size_t send(const std::string& token, const std::string& line);

    // The tokens of the greeted channels, one per channel; from any thread.
    std::vector<std::string> tokens() const;

private:
    struct Channel {
        int fd = -1;
        core::RunLoop::WatchId watch = 0;
        std::string greeting;             // what came before the greeting's newline
        std::optional<std::string> token; // once greeted
        std::string pending;              // payload bytes not yet written
    };

    void accepted(int fd);
    void onReady(int fd, unsigned events);
    // Each answers false when the channel was closed.
    bool readAvailable(Channel& channel);
    bool takeGreeting(Channel& channel);
    bool flush(Channel& channel);
    void closeChannel(int fd);

    mutable std::mutex mutex_; // guards channels_ for tokens() on other threads
    std::map<int, Channel> channels_;
    net::LoopbackListener listener_{[this](int fd) { accepted(fd); }};
};

} // namespace simulator
