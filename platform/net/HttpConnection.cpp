/*
 * Each connection has its thread's CurlLoopDriver start its transfer, then passes the driver's
 * events to its delegate until end() runs. end() marks the connection ended, drops it from the
 * shared count, stops the stall timer and hands the delegate back, so the caller chooses whether
 * to tell it. A stall check compares the time since the last counted progress with kStallDeadline,
 * then either waits again for the rest or fails the connection.
 */
#include "platform/net/HttpConnection.h"

#include "platform/core/Timer.h"
#include "platform/net/CurlLoopDriver.h"

#include <atomic>
#include <utility>

namespace net {

namespace {

// Atomic because connections start and end on any thread.
std::atomic<std::size_t> unendedConnections{0};

} // namespace

std::size_t HttpConnection::unended() {
    return unendedConnections.load();
}

HttpConnection::HttpConnection(std::shared_ptr<HttpConnectionDelegate> delegate)
    : delegate_(std::move(delegate)) {}

HttpConnection::~HttpConnection() {
    if (counted_)
        --unendedConnections;
    if (stallTimer_)
        stallTimer_->invalidate();
}

std::shared_ptr<HttpConnection> HttpConnection::connectionWithRequest(
    const HttpRequest& request, std::shared_ptr<HttpConnectionDelegate> delegate, BodyDelivery delivery) {
    // Built in a shared_ptr before start(), so the driver can keep it and the stall timer can take
    // a weak reference to it.
    std::shared_ptr<HttpConnection> connection(new HttpConnection(std::move(delegate)));
    connection->transfer_ =
        CurlLoopDriver::forThread().start(request, connection, delivery == BodyDelivery::Gathered);
    // A refused request is never counted and gets no timer, and its delegate is let go at once.
    if (connection->transfer_ == nullptr) {
        connection->delegate_.reset();
        return nullptr;
    }
    connection->counted_ = true;
    ++unendedConnections;
    connection->lastProgress_ = core::monotonicNow();
    connection->scheduleStallCheck(kStallDeadline);
    return connection;
}

void HttpConnection::cancel() {
    if (ended_)
        return;
    const auto delegate = end(); // let go once the transfer is gone
    CurlLoopDriver::forThread().cancel(std::exchange(transfer_, nullptr));
}

void HttpConnection::demandSteadyProgress() {
    progressNeeded_ = kSteadyProgressBytes;
    progressSoFar_ = 0;
}

std::size_t HttpConnection::queuedBytes() const {
    return transfer_ ? CurlLoopDriver::queuedBytes(transfer_) : 0;
}

bool HttpConnection::isPaused() const {
    return transfer_ != nullptr && CurlLoopDriver::isPaused(transfer_);
}

void HttpConnection::didReceiveResponse(const HttpResponse& head) {
    if (ended_)
        return;
    if (auto delegate = delegate_) // kept alive through its callback, which may cancel
        delegate->connectionDidReceiveResponse(*this, head);
}

void HttpConnection::didReceiveData(std::string_view data) {
    if (ended_)
        return;
    if (auto delegate = delegate_)
        delegate->connectionDidReceiveData(*this, data);
}

// Example with steady progress demanded: 10000 bytes and then 7000 make 17000, which is at least
// 16384, so the clock restarts and the count goes back to 0, dropping the extra 616.
void HttpConnection::didMakeProgress(std::size_t bytes) {
    progressSoFar_ += bytes;
    if (progressSoFar_ < progressNeeded_)
        return;
    progressSoFar_ = 0;
    lastProgress_ = core::monotonicNow();
}

void HttpConnection::didFail(const HttpError& error) {
    if (ended_)
        return;
    transfer_ = nullptr;
    if (auto delegate = end())
        delegate->connectionDidFailWithError(*this, error);
}

void HttpConnection::didFinish(std::string body) {
    if (ended_)
        return;
    transfer_ = nullptr;
    // Set before the delegate's finish, so that takeBody() works inside it.
    body_ = std::move(body);
    if (auto delegate = end())
        delegate->connectionDidFinishLoading(*this);
    body_ = std::string(); // what the delegate did not take
}

void HttpConnection::scheduleStallCheck(core::Duration after) {
    // Weak, so a pending check does not keep alive a connection that nothing else holds.
    std::weak_ptr<HttpConnection> weak = weak_from_this();
    stallTimer_ = core::Timer::scheduledTimer(after, false, [weak](core::Timer&) {
        if (auto connection = weak.lock())
            connection->checkForStall();
    });
}

void HttpConnection::checkForStall() {
    if (ended_)
        return;
    const core::Duration idle = core::monotonicNow() - lastProgress_;
    // Example: with a 120 s deadline and the last progress 50 s ago, the next check comes in 70 s.
    if (idle < kStallDeadline) {
        scheduleStallCheck(kStallDeadline - idle);
        return;
    }
    const auto delegate = end();
    CurlLoopDriver::forThread().cancel(std::exchange(transfer_, nullptr));
    if (delegate)
        delegate->connectionDidFailWithError(*this, HttpError{"no progress within the stall deadline", true});
}

std::shared_ptr<HttpConnectionDelegate> HttpConnection::end() {
    ended_ = true;
    // Clearing counted_ here keeps the destructor from counting this connection down a second
    // time.
    if (std::exchange(counted_, false))
        --unendedConnections;
    if (stallTimer_) {
        stallTimer_->invalidate();
        stallTimer_.reset();
    }
    return std::move(delegate_);
}

} // namespace net
