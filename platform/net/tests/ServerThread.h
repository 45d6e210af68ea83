#pragma once

#include "platform/core/Thread.h"
#include "platform/net/server/HttpServer.h"

#include <memory>
#include <string>

namespace net::testing {

// An HttpServer on a loopback port, running on a thread of its own for the length of a test. The
// handler runs on that thread; a benchmark names the thread, as its CPU counts show it.
class ServerThread {
public:
    explicit ServerThread(HttpServer::Handler handler, HttpServer::Limits limits = {},
                          std::string threadName = "test-server")
        : thread_(
              std::move(threadName),
              [this, handler = std::move(handler), limits] {
                  server_ = std::make_unique<HttpServer>(handler, limits);
                  server_->listen(0);
                  port_ = server_->port();
              },
              core::Thread::Lifetime::UntilStopped) {}

    ~ServerThread() {
        thread_.loop().post([this] {
            server_.reset();
            core::RunLoop::current().stop();
        });
        thread_.join();
    }

    std::uint16_t port() const { return port_; }
    // For the handler, on the server's thread.
    HttpServer& server() { return *server_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<HttpServer> server_;
    std::uint16_t port_ = 0;
    core::Thread thread_;
};

// A loopback port on which nothing listens.
std::uint16_t unusedPort();

} // namespace net::testing
