/*
 * Blocking client sockets for loopback tests: connectTo opens the connection, sendAll and the read
 * functions move bytes over it, and exchange runs them in that order and closes the socket
 * whatever happened.
 */
#include "platform/net/tests/LoopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net::testing {

int connectTo(std::uint16_t port, std::chrono::seconds readTimeout) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Whole seconds only; SO_RCVTIMEO makes a blocking recv return -1 once the wait passes.
    timeval timeout{static_cast<time_t>(readTimeout.count()), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, std::string_view bytes) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE; a partial
    // send counts as failure.
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string readAtLeast(int fd, std::size_t size) {
    std::string reply;
    char buffer[16384];
    ssize_t got;
    // Stops when the server closes (recv gives 0), on a timeout or error (-1), or once size is
    // reached; the last read can pass size by up to one buffer.
    while (reply.size() < size && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, static_cast<std::size_t>(got));
    return reply;
}

std::string readToEnd(int fd) {
    // npos is never reached, so only a close or the timeout ends the read.
    return readAtLeast(fd, std::string::npos);
}

std::string exchange(std::uint16_t port, std::string_view bytes, std::chrono::seconds readTimeout) {
    const int fd = connectTo(port, readTimeout);
    if (fd < 0)
        return {};
    const std::string reply = sendAll(fd, bytes) ? readToEnd(fd) : std::string();
    ::close(fd);
    return reply;
}

} // namespace net::testing
