#include "platform/net/bench/PreparedReplyServer.h"

namespace net::bench {

PreparedReplyServer::PreparedReplyServer(std::string body)
    : body_(std::move(body)),
      thread_(
          "reply-server",
          [this] {
              server_ = std::make_unique<HttpServer>([this](std::shared_ptr<HttpExchange> exchange) {
                  exchange->respond({200, {}, body_});
              });
              server_->listen(0);
              port_ = server_->port();
          },
          core::Thread::Lifetime::UntilStopped) {}

PreparedReplyServer::~PreparedReplyServer() {
    thread_.loop().post([this] {
        server_.reset();
        core::RunLoop::current().stop();
    });
    thread_.join();
}

} // namespace net::bench
