#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace net {

struct HttpHeader {
    std::string name;
    std::string value;
};

// The first header of that name (compared without regard to case), or null.
const HttpHeader* findHeader(const std::vector<HttpHeader>& headers, std::string_view name);

// One HTTP request: what a connection sends, and what the server hands to its handler (there the url
// is the request target, such as "/Client").
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Sent in this order and nothing else besides Host: the connection adds no header of its own.
    std::vector<HttpHeader> headers;
    std::string body;
};

// A response head as a connection receives it, or a whole response as the server writes it.
struct HttpResponse {
    int status = 200;
    std::vector<HttpHeader> headers;
    std::string body; // not filled by a connection: its body arrives in pieces
};

// Why a connection ended without its body.
struct HttpError {
    std::string description;
    bool stalled = false; // no progress within the stall deadline
};

} // namespace net
