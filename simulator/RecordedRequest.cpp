/*
 * Estimates the memory one recorded request holds: the record's fixed size, plus the length of
 * each of its strings, plus each parameter pair and each header with its texts. The service uses
 * this figure to bound the records it keeps.
 */
#include "simulator/RecordedRequest.h"

namespace simulator {

std::size_t RecordedRequest::heldBytes() const {
    std::size_t bytes = sizeof(RecordedRequest) + action.size() + method.size() + target.size() +
                        envelope.size() + problem.size();
    for (const auto& [key, value] : parameters)
        bytes += sizeof(key) + key.size() + sizeof(value) + value.size();
    for (const net::HttpHeader& header : headers)
        bytes += sizeof(header) + header.name.size() + header.value.size();
    return bytes;
}

} // namespace simulator
