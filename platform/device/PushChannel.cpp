/*
 * Keeps one nonblocking loopback TCP connection open from the main run loop and turns each
 * newline-terminated JSON object it reads into a RemoteNotifications delivery. start parses the
 * address and calls connect. The run loop reports the socket writable once the connect settles;
 * finishConnecting checks the result, sends the token greeting and switches the watch to readable.
 * From then on readAvailable feeds buffer_ through takeLines to handleLine. Every failure goes
 * through closeSocket and retryLater, whose one-shot timer calls connect again. Callbacks hold
 * only a weak pointer, so a destroyed channel ignores them.
 */
#include "platform/device/PushChannel.h"

#include "platform/core/Configuration.h"
#include "platform/core/Timer.h"
#include "platform/device/DeviceToken.h"
#include "platform/device/RemoteNotifications.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

namespace device {

namespace {
// Reads per readiness, so that a sender that never pauses cannot hold the main loop.
constexpr int kReadsPerWakeUp = 16;
} // namespace

// The constructor is private, so std::make_shared cannot reach it; ownership by a shared_ptr is
// still required because every callback uses weak_from_this.
std::shared_ptr<PushChannel> PushChannel::create(RemoteNotifications& notifications) {
    return std::shared_ptr<PushChannel>(new PushChannel(notifications));
}

PushChannel::~PushChannel() {
    stop();
}

bool PushChannel::start() {
    assert(core::RunLoop::isMainThread());
    // Stopping first makes a second start begin with no socket and no pending retry, and it clears
    // address_, so a failed parse leaves nothing running.
    stop();
    address_ = PushChannelAddress::parse(core::Configuration::current().pushChannel);
    if (!address_) {
        return false;
    }
    retryDelay_ = firstRetryDelay;
    connect();
    return true;
}

void PushChannel::stop() {
    closeSocket();
    if (retryTimer_) {
        retryTimer_->invalidate();
        retryTimer_.reset();
    }
    address_.reset();
}

void PushChannel::connect() {
    if (!address_) {
        return;
    }
    socket_ = ::socket(address_->address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        retryLater();
        return;
    }
    const int result =
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&address_->address), address_->length);
    if (result != 0 && errno != EINPROGRESS) {
        closeSocket();
        retryLater();
        return;
    }
    // A nonblocking connect is reported as writable whether it succeeded or failed, so the watch
    // starts on Writable and finishConnecting reads the real outcome.
    watch_ = core::RunLoop::main().watchFd(socket_, core::RunLoop::Writable,
                                           [weak = weak_from_this()](unsigned events) {
                                               if (auto self = weak.lock()) {
                                                   self->onReady(events);
                                               }
                                           });
}

void PushChannel::onReady(unsigned events) {
    if (!connected_) {
        finishConnecting();
    } else if (events & core::RunLoop::Readable) {
        readAvailable();
    }
}

void PushChannel::finishConnecting() {
    int failure = 0;
    socklen_t length = sizeof failure;
    // SO_ERROR holds the deferred connect result: zero on success, otherwise an errno such as
    // ECONNREFUSED.
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &failure, &length) != 0 || failure != 0 ||
        !sendGreeting()) {
        closeSocket();
        retryLater();
        return;
    }
    connected_ = true;
    // Only a completed connection resets the backoff, so repeated refusals keep doubling the wait.
    retryDelay_ = firstRetryDelay;
    core::RunLoop::main().changeFdEvents(watch_, core::RunLoop::Readable);
}

bool PushChannel::sendGreeting() {
    const std::optional<std::string> token = DeviceToken::current();
    if (!token) {
        return true; // no token to say: the channel stays open, though nothing can be addressed to it
    }
    const std::string line = nlohmann::json{{"token", DeviceToken::text(*token)}}.dump() + "\n";
    // A line this short always fits a new connection's send buffer: a short write is a broken one.
    const ssize_t wrote = ::send(socket_, line.data(), line.size(), MSG_NOSIGNAL);
    return wrote == static_cast<ssize_t>(line.size());
}

void PushChannel::readAvailable() {
    char chunk[4096];
    for (int reads = 0; reads < kReadsPerWakeUp; ++reads) {
        const ssize_t got = ::read(socket_, chunk, sizeof chunk);
        if (got > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(got));
            takeLines();
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Nothing more to read now; a partial line stays in buffer_ for the next wake-up.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        closeSocket(); // closed by the sender, or broken
        retryLater();
        return;
    }
}

void PushChannel::takeLines() {
    std::size_t start = 0;
    for (std::size_t end; (end = buffer_.find('\n', start)) != std::string::npos; start = end + 1) {
        if (skippingLongLine_) {
            skippingLongLine_ = false; // the tail of a line that was too long
        } else if (end - start <= maxLineLength) { // however its reads fell, a longer line is dropped
            handleLine(std::string_view(buffer_).substr(start, end - start));
        }
    }
    buffer_.erase(0, start);
    // An unfinished line already longer than maxLineLength can never be delivered, so it is
    // dropped now and the flag swallows the newline that ends it. For example, a 70000-byte line
    // read in 4096-byte chunks is cleared once the buffer passes 65536 bytes, and its remaining
    // bytes are skipped at its newline.
    if (buffer_.size() > maxLineLength) {
        buffer_.clear();
        skippingLongLine_ = true;
    }
}

void PushChannel::handleLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    nlohmann::json payload = nlohmann::json::parse(line, nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) {
        return;
    }
    notifications_.deliver(std::move(payload));
}

void PushChannel::closeSocket() {
    // The watch is removed before the descriptor is closed, so the run loop never polls a number
    // the system may hand out again.
    if (watch_ != 0) {
        core::RunLoop::main().unwatchFd(watch_);
        watch_ = 0;
    }
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    connected_ = false;
    buffer_.clear();
    skippingLongLine_ = false;
}

void PushChannel::retryLater() {
    // While a retry is already scheduled, a further failure neither adds a timer nor doubles the
    // delay again.
    if (retryTimer_ && retryTimer_->isValid()) {
        return;
    }
    retryTimer_ = core::Timer::scheduledTimer(retryDelay_, false, [weak = weak_from_this()](core::Timer&) {
        if (auto self = weak.lock()) {
            // Cleared before connect, so a failure inside connect can schedule the next retry.
            self->retryTimer_.reset();
            self->connect();
        }
    });
    // The waits run 1, 2, 4, 8, 16 and 32 s, then 60 s each time.
    retryDelay_ = std::min(retryDelay_ * 2, longestRetryDelay);
}

} // namespace device
