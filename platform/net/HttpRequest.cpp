#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace net {

const HttpHeader* findHeader(const std::vector<HttpHeader>& headers, std::string_view name) {
    const auto sameName = [&](const HttpHeader& header) {
        return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    const auto found = std::find_if(headers.begin(), headers.end(), sameName);
    return found == headers.end() ? nullptr : &*found;
}

} // namespace net
