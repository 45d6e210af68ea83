/*
 * Ties one request to a weak reference to its connection. Every answering call first checks
 * isOpen(), marks the exchange answered and then forwards to the connection. A destructor that
 * finds nothing sent tells a still-live connection it was abandoned.
 */
#include "platform/net/server/HttpExchange.h"

#include "platform/net/server/HttpServerConnection.h"

namespace net {

HttpExchange::HttpExchange(HttpRequest request, std::weak_ptr<HttpServerConnection> connection)
    : request_(std::move(request)), connection_(std::move(connection)) {}

HttpExchange::~HttpExchange() {
    if (answered_)
        return;
    if (const auto connection = connection_.lock())
        connection->abandon();
}

bool HttpExchange::isOpen() const {
    const auto connection = connection_.lock();
    return !answered_ && connection && connection->isOpen();
}

void HttpExchange::respond(const HttpResponse& response) {
    if (!isOpen())
        return;
    answered_ = true;
    // isOpen() has just found the connection alive, so this second lock() yields it.
    connection_.lock()->respond(response);
}

void HttpExchange::respondRaw(std::string bytes, bool thenClose) {
    if (!isOpen())
        return;
    answered_ = true;
    connection_.lock()->sendRaw(std::move(bytes), thenClose);
}

void HttpExchange::close() {
    if (!isOpen())
        return;
    answered_ = true;
    connection_.lock()->close();
}

} // namespace net
