#pragma once

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/device/PushChannelAddress.h"

#include <memory>
#include <string>

namespace core {
class Timer;
}

namespace device {

class RemoteNotifications;

// The client of the push channel that the simulator feeds: a TCP connection on loopback to the
// configured "host:port". Once connected it says whose phone this is in one line,
// {"token": "<DeviceToken::text of this installation's token>"} (the text sign-in sends as
// "appleId"), so that the sender can address it; then it receives one JSON payload per line. Each
// object received is delivered through RemoteNotifications on the main run loop; anything else is
// skipped. A lost or refused connection is retried quietly, waiting twice as long each time (at
// most a minute) until one succeeds. Main thread only.
class PushChannel : public std::enable_shared_from_this<PushChannel> {
public:
    static constexpr std::size_t maxLineLength = 64 * 1024;
    static constexpr core::Duration firstRetryDelay = std::chrono::seconds(1);
    static constexpr core::Duration longestRetryDelay = std::chrono::seconds(60);

    static std::shared_ptr<PushChannel> create(RemoteNotifications& notifications);
    ~PushChannel();
    PushChannel(const PushChannel&) = delete;
    PushChannel& operator=(const PushChannel&) = delete;

    // Connects to the configured channel (core::Configuration's pushChannel). False when that is not
    // a loopback "host:port"; then nothing is started.
    bool start();
    void stop();
    bool isConnected() const { return connected_; }
    // An attempt under way, not yet connected or refused: what a test waits out before it lets the
    // retry's time pass.
    bool isConnecting() const { return socket_ >= 0 && !connected_; }

private:
    explicit PushChannel(RemoteNotifications& notifications) : notifications_(notifications) {}

    void connect();
    void onReady(unsigned events);
    void finishConnecting();
    bool sendGreeting();
    void readAvailable();
    void takeLines();
    void handleLine(std::string_view line);
    void closeSocket();
    void retryLater();

    RemoteNotifications& notifications_;
    std::optional<PushChannelAddress> address_;
    int socket_ = -1;
    core::RunLoop::WatchId watch_ = 0;
    bool connected_ = false;
    core::Duration retryDelay_ = firstRetryDelay;
    std::shared_ptr<core::Timer> retryTimer_;
    std::string buffer_;
    bool skippingLongLine_ = false;
};

} // namespace device
