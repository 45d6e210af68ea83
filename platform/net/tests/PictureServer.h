#pragma once

#include "platform/core/Thread.h"
#include "platform/net/server/HttpServer.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace net::testing {

// A loopback server of fixed answers by request target, on a thread of its own, for tests of
// picture loading: it counts what it is asked, answers 404 to a target it does not know, and can
// hold the answers of a target back until the test releases them.
class PictureServer {
public:
    PictureServer();
    ~PictureServer();
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    void answer(const std::string& target, HttpResponse response);
    // Bytes written as they are, then the connection closes (a body without a declared length).
    void answerRaw(const std::string& target, std::string bytes);
    // Requests for the target wait unanswered until release().
    void hold(const std::string& target);
    void release(const std::string& target);

    std::size_t requestCount(const std::string& target) const;
    std::size_t requestCount() const;
    std::string url(const std::string& target) const;

private:
    struct Reply {
        HttpResponse response;
        std::optional<std::string> raw;
    };

    void handle(const std::shared_ptr<HttpExchange>& exchange); // on the server's thread
    void respond(const std::shared_ptr<HttpExchange>& exchange, const std::string& target);

    mutable std::mutex mutex_; // guards the maps and sets
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::size_t> counts_;
    std::set<std::string> held_;
    std::vector<std::pair<std::string, std::shared_ptr<HttpExchange>>> waiting_; // the server's thread only
    std::unique_ptr<HttpServer> server_;                                         // the server's thread only
    std::uint16_t port_ = 0;
    core::Thread thread_;
};

} // namespace net::testing
