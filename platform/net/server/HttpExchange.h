#pragma once

#include "platform/net/HttpRequest.h"

#include <memory>
#include <string>

namespace net {

class HttpServerConnection;

// One request received by an HttpServer and the way back to its client. It is answered at most once,
// at any later time, on the server's thread, and destroyed there; an exchange that is dropped
// unanswered leaves the client waiting until it gives up (which is how a test makes a peer stall),
// and its connection answers nothing more.
class HttpExchange {
public:
    HttpExchange(HttpRequest request, std::weak_ptr<HttpServerConnection> connection);
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    const HttpRequest& request() const { return request_; }
    // False once answered or once the client has gone.
    bool isOpen() const;

    // Writes the response; Content-Length is added unless given. The connection stays open for the
    // next request when the client allows it.
    void respond(const HttpResponse& response);
    // Writes the bytes as they are (a response that a test has cut or forged), then closes, or
    // leaves the connection open with nothing more to come (a peer that stalls mid-reply).
    void respondRaw(std::string bytes, bool thenClose = true);
    // Closes the connection without a reply.
    void close();

private:
    HttpRequest request_;
    std::weak_ptr<HttpServerConnection> connection_;
    bool answered_ = false;
};

} // namespace net
