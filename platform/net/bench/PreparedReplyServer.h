#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/tests/ServerThread.h"

#include <memory>
#include <mutex>
#include <string>

namespace net::bench {

// An HTTP server on a loopback port and a thread of its own that answers every request with one
// prepared body, so that a benchmark times the client and not the server's work. It keeps the last
// request it read, so that a benchmark can check that the two sides of a pair sent the same bytes.
class PreparedReplyServer {
public:
    explicit PreparedReplyServer(std::string body);

    std::string url() const { return server_.url("/Client"); }
    // The last request read: its method, target, headers in order and body.
    HttpRequest lastRequest() const;

private:
    struct Kept {
        std::mutex mutex;
        HttpRequest request;
    };

    std::shared_ptr<Kept> kept_ = std::make_shared<Kept>();
    testing::ServerThread server_;
};

// Whether two requests are the same bytes on the wire: method, target, headers in order, body.
bool sameRequest(const HttpRequest& a, const HttpRequest& b);

} // namespace net::bench
