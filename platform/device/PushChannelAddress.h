#pragma once

#include <optional>
#include <string_view>
#include <sys/socket.h>

namespace device {

// The push channel's address: "host:port" with a numeric loopback host ("127.0.0.1", "[::1]") or
// "localhost". The channel carries unauthenticated payloads that can sign the user out, so only a
// sender on this machine is accepted.
struct PushChannelAddress {
    sockaddr_storage address{};
    socklen_t length = 0;

    static std::optional<PushChannelAddress> parse(std::string_view text);
};

} // namespace device
