#pragma once

#include "platform/net/HttpRequest.h"

#include <string_view>

namespace net {

class HttpConnection;

// The events of one connection, delivered on the run loop of the thread that started it. A
// connection ends with exactly one of failure or finish; after that it reports nothing more.
class HttpConnectionDelegate {
public:
    virtual ~HttpConnectionDelegate() = default;
    // Each final response head (status 200 and above); a body that follows belongs to the last one.
    virtual void connectionDidReceiveResponse(HttpConnection& /*connection*/, const HttpResponse& /*head*/) {}
    // The body in pieces, as received: no content decoding.
    virtual void connectionDidReceiveData(HttpConnection& /*connection*/, std::string_view /*data*/) {}
    virtual void connectionDidFailWithError(HttpConnection& /*connection*/, const HttpError& /*error*/) {}
    virtual void connectionDidFinishLoading(HttpConnection& /*connection*/) {}
};

} // namespace net
