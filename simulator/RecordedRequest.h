#pragma once

#include "platform/net/HttpRequest.h"
#include "simulator/ServiceCall.h"

#include <cstddef>
#include <string>
#include <vector>

namespace simulator {

// Every request the service received, as it arrived: the action and its parameters in order (empty
// when the envelope could not be read), the HTTP head, and why it was refused, if it was.
struct RecordedRequest : ServiceCall {
    std::string method;
    std::string target;
    std::vector<net::HttpHeader> headers; // in the order received
    std::size_t bodyLength = 0;           // the body as received (compressed)
    std::string envelope;                 // the inflated body, when it inflated
    std::string problem;                  // empty when the request was accepted

    // What the record holds in its texts, for the bound on the records kept.
    std::size_t heldBytes() const;
};

} // namespace simulator
