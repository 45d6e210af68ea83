#pragma once

#include "platform/core/Clock.h"
#include "platform/net/HttpConnectionDelegate.h"
#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <string>

namespace core {
class Timer;
}

namespace net {

class CurlLoopDriver;
struct Transfer;

// How a connection hands its body to the delegate: in pieces as they arrive (each let go once
// handed over), or also gathered, the pieces copied once from curl's buffers into one buffer that
// the finish hands over whole (HttpConnection::takeBody).
enum class BodyDelivery { Pieces, Gathered };

// One HTTP exchange (libcurl), driven from the run loop of the thread that started it, where its
// events reach the delegate. While it runs, the connection is kept by that thread's driver and keeps
// its delegate. http and https both work; redirects are not followed and bodies are not decoded.
//
// A connection that makes no progress within the stall deadline fails, measured by core::Clock on
// the starting loop, so virtual time applies in tests. Any byte sent or received is progress, until
// demandSteadyProgress(): from then on only kSteadyProgressBytes within one deadline count, so that
// a peer that trickles a byte now and then cannot keep the connection for ever.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    static constexpr core::Duration kStallDeadline = std::chrono::seconds(120);
    static constexpr std::size_t kSteadyProgressBytes = std::size_t{16} << 10;

    // Starts the request. Nothing when it cannot be made: a URL that does not parse or has no host, a
    // scheme other than http or https, or a method other than GET or POST.
    static std::shared_ptr<HttpConnection>
    connectionWithRequest(const HttpRequest& request, std::shared_ptr<HttpConnectionDelegate> delegate,
                          BodyDelivery delivery = BodyDelivery::Pieces);

    // Connections started on any thread that have not yet ended: what a test that waits for the
    // replies of whatever the screens asked waits on.
    static std::size_t unended();

    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Stops the transfer; the delegate hears nothing more and is let go. On the starting thread, also
    // from inside one of the delegate's events.
    void cancel();
    bool hasEnded() const { return ended_; }
    // From now on the stall deadline asks for kSteadyProgressBytes within each deadline.
    void demandSteadyProgress();
    // Body bytes received and not yet handed to the delegate (bounded by the driver's budget).
    std::size_t queuedBytes() const;
    // Whether the transfer reads no more from its socket for now: the bytes not yet handed over have
    // spent the budget, or are being handed over. What a test of a busy delegate waits on.
    bool isPaused() const;
    // In connectionDidFinishLoading of a gathered body: the body that followed the last response
    // head, whole; taken, so that it is empty afterwards. Empty for bodies delivered in pieces.
    std::string takeBody() { return std::move(body_); }

private:
    friend class CurlLoopDriver;
    explicit HttpConnection(std::shared_ptr<HttpConnectionDelegate> delegate);

    // Events from the driver, run on the starting loop.
    void didReceiveResponse(const HttpResponse& head);
    void didReceiveData(std::string_view data);
    void didMakeProgress(std::size_t bytes);
    void didFail(const HttpError& error);
    void didFinish(std::string body);

    void scheduleStallCheck(core::Duration after);
    void checkForStall();
    std::shared_ptr<HttpConnectionDelegate> end();

    std::shared_ptr<HttpConnectionDelegate> delegate_;
    Transfer* transfer_ = nullptr; // the driver's, while not ended
    bool ended_ = false;
    bool counted_ = false; // among unended() until it ends
    core::MonoTime lastProgress_{};
    std::size_t progressNeeded_ = 1;
    std::size_t progressSoFar_ = 0;
    std::shared_ptr<core::Timer> stallTimer_;
    std::string body_; // a gathered body, from the finish until taken
};

} // namespace net
