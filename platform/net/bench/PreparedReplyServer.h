#pragma once

#include "platform/net/tests/ServerThread.h"

#include <string>

namespace net::bench {

// An HTTP server on a loopback port and a thread of its own that answers every request with one
// prepared body, so that a benchmark times the client and not the server's work.
class PreparedReplyServer {
public:
    explicit PreparedReplyServer(std::string body);

    std::string url() const { return server_.url("/Client"); }

private:
    testing::ServerThread server_;
};

} // namespace net::bench
