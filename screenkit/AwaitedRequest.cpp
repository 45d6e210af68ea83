#include "screenkit/AwaitedRequest.h"

bool AwaitedRequest::take(const WebService& request) {
    // A request that has not ended is alive, so an address held alive is that request's own.
    const auto awaited = awaited_.lock();
    if (awaited.get() != &request)
        return false;
    awaited_.reset();
    return true;
}
