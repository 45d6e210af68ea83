/*
 * Picks a loopback port with no listener.
 */
#include "platform/net/tests/ServerThread.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net::testing {

std::uint16_t unusedPort() {
    // Binding to port 0 makes the kernel choose a free port, which getsockname reads back; after
    // close nothing holds it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd); // bound but never listening: connections are refused
    return ntohs(address.sin_port);
}

} // namespace net::testing
