/*
 * Turns "host:port" into a socket address and accepts only loopback hosts: bracketed IPv6 ::1, any
 * 127.x.x.x IPv4 address, or localhost, which is mapped to 127.0.0.1.
 */
#include "platform/device/PushChannelAddress.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <netinet/in.h>
#include <string>

namespace device {

namespace {

std::optional<unsigned short> parsePort(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Rejects an empty or non-numeric port, trailing characters as in "80x", port 0, and anything
    // above 65535.
    if (text.empty() || error != std::errc() || stop != end || value == 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<unsigned short>(value);
}

} // namespace

std::optional<PushChannelAddress> PushChannelAddress::parse(std::string_view text) {
    // The last colon separates the port, so "[::1]:9000" gives host "[::1]" and port 9000.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string host(text.substr(0, colon));
    const auto port = parsePort(text.substr(colon + 1));
    if (!port) {
        return std::nullopt;
    }
    if (host == "localhost") {
        host = "127.0.0.1";
    }
    PushChannelAddress result;
    // Needs more than two characters, so "[]" falls through to the IPv4 branch and is rejected
    // there.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(*port);
        if (::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6.sin6_addr) != 1 ||
            !IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr)) {
            return std::nullopt;
        }
        std::memcpy(&result.address, &v6, sizeof v6);
        result.length = sizeof v6;
        return result;
    }
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(*port);
    if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) != 1 || (ntohl(v4.sin_addr.s_addr) >> 24) != 127) {
        return std::nullopt;
    }
    std::memcpy(&result.address, &v4, sizeof v4);
    result.length = sizeof v4;
    return result;
}

} // namespace device
