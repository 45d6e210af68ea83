/*
 * A test HTTP server whose state is split by thread. The maps and sets under mutex_ are written by
 * the test and read by the handler. waiting_ and server_ are touched only on the server's thread,
 * which other threads reach by posting to its run loop. A request is counted, then either answered
 * from replies_ or parked in waiting_ while its target is held; release() answers the parked ones.
 */
#include "platform/net/tests/PictureServer.h"

#include "platform/net/server/HttpExchange.h"

namespace net::testing {

PictureServer::PictureServer()
    : thread_(
          "picture-server",
          [this] {
              // The server is made on its own thread so that its handler runs there; listening on
              // port 0 lets the kernel pick the port.
              server_ = std::make_unique<HttpServer>(
                  [this](std::shared_ptr<HttpExchange> exchange) { handle(exchange); });
              server_->listen(0);
              port_ = server_->port();
          },
          core::Thread::Lifetime::UntilStopped) {}

PictureServer::~PictureServer() {
    // Posted rather than done here because waiting_ and server_ belong to the server's thread. The
    // parked exchanges go before the server, and stopping the loop lets join() return.
    thread_.loop().post([this] {
        waiting_.clear();
        server_.reset();
        core::RunLoop::current().stop();
    });
    thread_.join();
}

void PictureServer::answer(const std::string& target, HttpResponse response) {
    std::lock_guard lock(mutex_);
    replies_[target] = {std::move(response), std::nullopt};
}

void PictureServer::answerRaw(const std::string& target, std::string bytes) {
    std::lock_guard lock(mutex_);
    replies_[target] = {{}, std::move(bytes)};
}

void PictureServer::hold(const std::string& target) {
    std::lock_guard lock(mutex_);
    held_.insert(target);
}

void PictureServer::release(const std::string& target) {
    {
        std::lock_guard lock(mutex_);
        // Erased first, so requests arriving from now on are answered at once.
        held_.erase(target);
    }
    thread_.loop().post([this, target] {
        // Moved out and rebuilt so that exchanges held for other targets stay parked, in order.
        // clear() makes the moved-from vector surely empty.
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& [heldTarget, exchange] : waiting) {
            if (heldTarget == target)
                respond(exchange, target);
            else
                waiting_.emplace_back(heldTarget, exchange);
        }
    });
}

std::size_t PictureServer::requestCount(const std::string& target) const {
    std::lock_guard lock(mutex_);
    const auto found = counts_.find(target);
    return found == counts_.end() ? 0 : found->second;
}

std::size_t PictureServer::requestCount() const {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const auto& [target, count] : counts_)
        total += count;
    return total;
}

std::string PictureServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

void PictureServer::handle(const std::shared_ptr<HttpExchange>& exchange) {
    const std::string target = exchange->request().url;
    bool held = false;
    {
        std::lock_guard lock(mutex_);
        // Counted whether the target is held, known or answered with 404.
        ++counts_[target];
        held = held_.contains(target);
    }
    if (held)
        waiting_.emplace_back(target, exchange);
    else
        respond(exchange, target);
}

void PictureServer::respond(const std::shared_ptr<HttpExchange>& exchange, const std::string& target) {
    std::unique_lock lock(mutex_);
    const auto found = replies_.find(target);
    if (found == replies_.end()) {
        lock.unlock();
        exchange->respond({404, {}, {}});
        return;
    }
    // Copied so the lock is dropped before writing to the connection.
    const Reply reply = found->second;
    lock.unlock();
    if (reply.raw)
        exchange->respondRaw(*reply.raw);
    else
        exchange->respond(reply.response);
}

} // namespace net::testing
