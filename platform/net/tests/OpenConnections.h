#pragma once

#include <cstdint>
#include <set>

namespace net::testing {

// The sockets this process holds open to a loopback port (their inodes), from the kernel's table of
// TCP sockets and the process's descriptors: connections in use and idle ones alike, not those a
// peer's end still keeps after this process let them go.
std::set<unsigned long> connectionsOpenTo(std::uint16_t port);

} // namespace net::testing
