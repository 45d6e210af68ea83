#include "platform/net/bench/PreparedReplyServer.h"

namespace net::bench {

PreparedReplyServer::PreparedReplyServer(std::string body)
    : server_(
          [body = std::move(body)](std::shared_ptr<HttpExchange> exchange) {
              exchange->respond({200, {}, body});
          },
          {}, "reply-server") {}

} // namespace net::bench
