#pragma once

#include "platform/core/RunLoop.h"
#include "platform/net/HttpRequest.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace net {

class HttpConnection;
struct Transfer;

// Drives libcurl's multi interface from one thread's run loop: curl's sockets are watched on the
// loop's poll, and curl's own timers (connection phases, its resolver, retries) run on a timerfd,
// so they keep real time while the loop's core::Timers follow the installed clock. One per thread,
// created on first use and ended with the thread; everything here runs on that thread.
//
// Events reach each connection after curl has returned, never from inside one of curl's calls, so a
// delegate may start or cancel connections from any event. Body pieces wait there in a buffer of at
// most kQueuedByteBudget bytes per transfer not yet delivered (past it, or while the buffer is being
// delivered, the transfer is paused and curl reads no more from its socket). Easy handles are kept
// and reused.
//
// The loop watches curl's descriptors only while a transfer runs, so that a loop that runs until
// out of sources ends once its last connection has. libcurl is opened by the first driver
// (CurlLibrary); without it no request starts.
class CurlLoopDriver {
public:
    static constexpr std::size_t kQueuedByteBudget = std::size_t{256} << 10;

    static CurlLoopDriver& forThread();
    ~CurlLoopDriver();
    CurlLoopDriver(const CurlLoopDriver&) = delete;
    CurlLoopDriver& operator=(const CurlLoopDriver&) = delete;

    // Starts the request for the connection; null when curl refuses it. A gathered body is kept
    // whole as it arrives and handed over at the finish.
    Transfer* start(const HttpRequest& request, std::shared_ptr<HttpConnection> connection, bool gatherBody);
    // Ends the transfer: it reports nothing more and lets its connection go.
    void cancel(Transfer* transfer);
    // Body bytes received for the transfer and not yet handed to its connection.
    static std::size_t queuedBytes(const Transfer* transfer);

    // For curl's callbacks.
    void socketWanted(int fd, int what);
    void timerWanted(long milliseconds);
    void touched(Transfer* transfer);

private:
    struct Socket {
        unsigned events = 0;
        core::RunLoop::WatchId watch = 0;
    };

    CurlLoopDriver();
    void act(int fd, int flags);
    void collectFinished();
    void deliverTouched();
    void postDelivery();
    void deliver(Transfer& transfer);
    void reap();
    void release(Transfer* transfer);
    void setWatching(bool watching);
    void applyWatch(int fd, Socket& socket);

    void* multi_; // CURLM
    std::weak_ptr<core::RunLoop> loop_;
    int timerFd_ = -1;
    core::RunLoop::WatchId timerWatch_ = 0;
    bool timerArmed_ = false;
    std::chrono::steady_clock::time_point timerDue_{};
    bool kickPosted_ = false;
    bool deliveryPosted_ = false;
    bool starting_ = false;
    std::string lastUsableUrl_;
    bool watching_ = false;
    int acting_ = 0; // depth of curl calls and deliveries under way
    std::map<int, Socket> sockets_;
    std::vector<std::unique_ptr<Transfer>> running_;
    std::vector<std::unique_ptr<Transfer>> idle_;
    std::vector<Transfer*> touched_;
};

} // namespace net
