#pragma once

#include "platform/core/Clock.h"
#include "platform/net/HttpConnectionDelegate.h"
#include "platform/net/HttpRequest.h"

#include <cstdint>
#include <memory>

namespace core {
class Timer;
}

namespace net {

// One HTTP exchange carried by the shared network thread (libcurl). Its events reach the delegate on
// the run loop of the thread that started it; while it runs, the connection is kept by the network
// thread and keeps its delegate. http and https both work; redirects are not followed and bodies are
// not decoded. A connection that makes no progress (nothing sent or received) within the stall
// deadline fails, measured by core::Clock on the starting loop, so virtual time applies in tests.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    static constexpr core::Duration kStallDeadline = std::chrono::seconds(120);

    // Starts the request. Nothing when it cannot be made: a URL that does not parse or has no host, a
    // scheme other than http or https, or a method other than GET or POST.
    static std::shared_ptr<HttpConnection>
    connectionWithRequest(const HttpRequest& request, std::shared_ptr<HttpConnectionDelegate> delegate);

    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Stops the transfer; the delegate hears nothing more and is let go. On the starting thread.
    void cancel();
    bool hasEnded() const { return ended_; }

private:
    friend class NetworkThread;
    friend struct Transfer;
    explicit HttpConnection(std::shared_ptr<HttpConnectionDelegate> delegate);

    // Events from the network thread, run on the starting loop.
    void didReceiveResponse(const HttpResponse& head);
    void didReceiveData(std::string_view data);
    void didMakeProgress();
    void didFail(const HttpError& error);
    void didFinish();

    void scheduleStallCheck(core::Duration after);
    void checkForStall();
    std::shared_ptr<HttpConnectionDelegate> end();

    std::shared_ptr<HttpConnectionDelegate> delegate_;
    std::uint64_t transferId_ = 0;
    bool ended_ = false;
    core::MonoTime lastProgress_{};
    std::shared_ptr<core::Timer> stallTimer_;
};

} // namespace net
