/*
 * Owns the listener and every accepted connection, keyed by raw pointer. Each accepted descriptor
 * becomes a shared connection that is started at once, and a closing connection calls forget() to
 * drop the server's owning reference.
 */
#include "platform/net/server/HttpServer.h"

#include "platform/core/RunLoop.h"
#include "platform/net/server/HttpServerConnection.h"

namespace net {

HttpServer::HttpServer(Handler handler, Limits limits) : handler_(std::move(handler)), limits_(limits) {}

HttpServer::~HttpServer() {
    close();
}

bool HttpServer::listen(std::uint16_t port) {
    close();
    return listener_.listen(port);
}

void HttpServer::close() {
    listener_.close();
    // Moved out first, because each connection's close() calls forget(), which would otherwise
    // erase from the map being iterated.
    auto connections = std::move(connections_);
    for (auto& [key, connection] : connections)
        connection->close();
}

void HttpServer::forget(const HttpServerConnection* connection) {
    connections_.erase(connection);
}

void HttpServer::accepted(int fd) {
    auto connection = std::make_shared<HttpServerConnection>(fd, *this);
    connections_.emplace(connection.get(), connection);
    connection->begin();
}

} // namespace net
