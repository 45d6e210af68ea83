#pragma once

#include "platform/core/Thread.h"
#include "platform/net/server/HttpServer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace net::bench {

// An HTTP server on a loopback port and a thread of its own that answers every request with one
// prepared body, so that a benchmark times the client and not the server's work.
class PreparedReplyServer {
public:
    explicit PreparedReplyServer(std::string body);
    ~PreparedReplyServer();
    PreparedReplyServer(const PreparedReplyServer&) = delete;
    PreparedReplyServer& operator=(const PreparedReplyServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Client"; }

private:
    std::string body_;
    std::unique_ptr<HttpServer> server_;
    std::uint16_t port_ = 0;
    core::Thread thread_;
};

} // namespace net::bench
