/*
 * Holds a benchmark server that copies each request into the shared Kept record under its mutex
 * and answers 200 with the fixed body; lastRequest() reads that record under the same lock, and
 * sameRequest() compares two requests field by field.
 */
#include "platform/net/bench/PreparedReplyServer.h"

namespace net::bench {

PreparedReplyServer::PreparedReplyServer(std::string body)
    : server_(
          [kept = kept_, body = std::move(body)](std::shared_ptr<HttpExchange> exchange) {
              {
                  const std::lock_guard lock(kept->mutex);
                  kept->request = exchange->request();
              }
              exchange->respond({200, {}, body});
          },
          {}, "reply-server") {}

HttpRequest PreparedReplyServer::lastRequest() const {
    const std::lock_guard lock(kept_->mutex);
    return kept_->request;
}

bool sameRequest(const HttpRequest& a, const HttpRequest& b) {
    if (a.method != b.method || a.url != b.url || a.body != b.body || a.headers.size() != b.headers.size())
        return false;
    // Headers are compared by position, so the same headers in another order count as different.
    for (std::size_t i = 0; i < a.headers.size(); ++i) {
        if (a.headers[i].name != b.headers[i].name || a.headers[i].value != b.headers[i].value)
            return false;
    }
    return true;
}

} // namespace net::bench
