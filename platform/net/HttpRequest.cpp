#include "platform/net/HttpRequest.h"

#include <algorithm>

namespace net {
namespace {

// Header names are ASCII tokens: compared without regard to case, ASCII's alone (not the locale's).
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

const HttpHeader* findHeader(const std::vector<HttpHeader>& headers, std::string_view name) {
    const auto sameName = [&](const HttpHeader& header) {
        return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(),
                          [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
    };
    const auto found = std::find_if(headers.begin(), headers.end(), sameName);
    return found == headers.end() ? nullptr : &*found;
}

} // namespace net
