/*
 * Listens for TCP on the loopback address and accepts every waiting client when the current run
 * loop reports the listener readable. Each client becomes an HttpServerConnection, kept by its
 * address until forget() or close() drops it.
 */
#include "platform/net/HttpServer.h"

#include "platform/core/RunLoop.h"
#include "platform/net/HttpServerConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

HttpServer::HttpServer(Handler handler, Limits limits) : handler_(std::move(handler)), limits_(limits) {}

HttpServer::~HttpServer() {
    close();
}

bool HttpServer::listen(std::uint16_t port) {
    close();
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return false;
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system choose, and getsockname below reads back the port actually bound.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        // Reset so that close() neither closes nor unwatches it again.
        listener_ = -1;
        return false;
    }
    port_ = ntohs(address.sin_port);
    watch_ = core::RunLoop::current().watchFd(listener_, core::RunLoop::Readable,
                                              [this](unsigned) { acceptAll(); });
    return true;
}

void HttpServer::close() {
    if (listener_ >= 0) {
        // Unwatched through the loop current at this call, so close() is to run on the thread that
        // listened.
        core::RunLoop::current().unwatchFd(watch_);
        ::close(listener_);
        listener_ = -1;
    }
    // Moved out first, so a connection's close may call forget() without erasing from the map
    // being walked.
    auto connections = std::move(connections_);
    for (auto& [key, connection] : connections)
        connection->close();
}

void HttpServer::forget(const HttpServerConnection* connection) {
    connections_.erase(connection);
}

void HttpServer::acceptAll() {
    // The listener is non-blocking, so this loop drains every client queued behind one readable
    // event.
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return; // EAGAIN, or a client that went away before it was taken
        auto connection = std::make_shared<HttpServerConnection>(fd, *this);
        connections_.emplace(connection.get(), connection);
        connection->begin();
    }
}

} // namespace net
