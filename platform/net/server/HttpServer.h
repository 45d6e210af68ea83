#pragma once

#include "platform/core/Clock.h"
#include "platform/net/server/HttpExchange.h"
#include "platform/net/server/LoopbackListener.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace net {

class HttpServerConnection;

// A small HTTP/1.1 server on the loopback interface, driven by the run loop of the thread that
// creates it (the simulated service's peer, and a peer for tests); it is used and destroyed on that
// thread. Requests must carry their length (Content-Length); chunked bodies are refused. Keep-alive
// and pipelined requests are answered in order, and the handler is never called from inside a reply:
// the next request is dispatched from the loop, so a handler may answer while it holds a lock it
// takes itself. A client that half-closes after sending is still answered.
class HttpServer {
public:
    using Handler = std::function<void(std::shared_ptr<HttpExchange>)>;

    struct Limits {
        std::size_t maxHeadBytes = 64 * 1024;
        std::size_t maxBodyBytes = std::size_t{64} << 20;
        // A connection that keeps the server waiting this long ends: for its next request (from the
        // last answer), for the rest of a request (from its first byte: a trickle does not extend it)
        // or for taking an answer (from the last bytes it took). On core::Timer, so virtual in tests.
        core::Duration idleTimeout = std::chrono::seconds(60);
    };

    explicit HttpServer(Handler handler, Limits limits);
    explicit HttpServer(Handler handler) : HttpServer(std::move(handler), Limits{}) {}
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: an ephemeral one). Answers whether it could.
    bool listen(std::uint16_t port);
    std::uint16_t port() const { return listener_.port(); }
    // Stops listening and closes every connection.
    void close();

    // For its connections.
    const Limits& limits() const { return limits_; }
    void handle(std::shared_ptr<HttpExchange> exchange) { handler_(std::move(exchange)); }
    void forget(const HttpServerConnection* connection);

private:
    void accepted(int fd);

    Handler handler_;
    Limits limits_;
    LoopbackListener listener_{[this](int fd) { accepted(fd); }};
    std::map<const HttpServerConnection*, std::shared_ptr<HttpServerConnection>> connections_;
};

} // namespace net
