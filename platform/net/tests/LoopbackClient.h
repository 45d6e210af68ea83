#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace net::testing {

// The client end of a test's loopback connection, in plain blocking sockets, so that a test can send
// exactly the bytes it means and read exactly what the server wrote.

// A socket connected to the loopback port, its reads giving up after readTimeout (zero: never);
// -1 when it cannot connect.
int connectTo(std::uint16_t port, std::chrono::seconds readTimeout = std::chrono::seconds(5));

// Whether one send took all the bytes.
bool sendAll(int fd, std::string_view bytes);

// Reads until the server closes the connection (or the read timeout passes).
std::string readToEnd(int fd);

// Reads until the bytes hold this many characters (or the server closes, or the read timeout passes).
std::string readAtLeast(int fd, std::size_t size);

// Sends the bytes on a fresh connection and reads until the server closes it (or the read timeout
// passes); empty when it cannot connect or send.
std::string exchange(std::uint16_t port, std::string_view bytes,
                     std::chrono::seconds readTimeout = std::chrono::seconds(5));

} // namespace net::testing
