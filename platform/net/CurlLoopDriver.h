#pragma once

#include "platform/core/RunLoop.h"
#include "platform/net/CurlClient.h"
#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

namespace net {

class HttpConnection;
struct Transfer;
struct TransferEvent;

// Drives the application's one HTTP client (CurlClient) from one thread's run loop: the sockets of
// this thread's transfers are watched on the loop's poll, and so is curl's timer (a timerfd, in real
// time, while the loop's core::Timers follow the installed clock). One per thread, created on first
// use and ended with the thread; it delivers its own transfers' events, on its thread only.
//
// Events reach each connection after curl has returned, never from inside one of curl's calls and
// never with the client's lock held, so a delegate may start or cancel connections from any event.
// Body pieces wait in their transfer, at most kQueuedByteBudget bytes not yet delivered (past it, or
// while its bytes are being delivered, the transfer is paused and curl reads no more from its
// socket). When another thread's call of curl runs one of this thread's transfers, what it received
// is delivered here from the loop, and what it asks of its socket is applied here.
//
// The loop watches the client's descriptors only while one of its transfers runs, so that a loop
// that runs until out of sources ends once its last connection has. Without libcurl no request starts.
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
    // Whether curl reads no more of the transfer's body until what waits has been delivered.
    static bool isPaused(const Transfer* transfer);

    // For the client, with its lock held, from any thread.
    void touched(Transfer* transfer);
    void socketsChanged();
    void kick();

private:
    struct Watch {
        core::RunLoop::WatchId id = 0;
        unsigned events = 0;
    };

    CurlLoopDriver();
    void act(int fd, int flags);
    void actOnTimer();
    void deliverFromLoop();
    // After a call of curl, with the lock held: what finished is marked for delivery, and the
    // watches follow what curl asked of this thread's sockets.
    void afterCurl();
    void collectFinished();
    void deliverTouched();
    void deliver(Transfer& transfer);
    static void handOver(Transfer& transfer, std::size_t progress, std::vector<TransferEvent>& events);
    void postDelivery();
    void postWatchUpdate();
    void reap();
    void setWatching(bool watching);
    void updateWatches();

    CurlClient* client_;
    std::weak_ptr<core::RunLoop> loop_;
    int depth_ = 0; // this thread's curl calls and deliveries under way
    // The loop's own: what it watches.
    bool watching_ = false;
    core::RunLoop::WatchId timerWatch_ = 0;
    std::map<int, Watch> watches_;
    std::vector<std::unique_ptr<Transfer>> running_;
    // Under the client's lock: what another thread may mark or ask for.
    std::vector<Transfer*> touched_;
    bool watchesStale_ = false;
    bool deliveryPosted_ = false;
    bool watchUpdatePosted_ = false;
    bool kickPosted_ = false;
};

} // namespace net
