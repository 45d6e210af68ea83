/*
 * Hands a built request to a new WebService and starts it; the returned weak pointer is the
 * caller's only link to it.
 */
#include "service/ServiceRequest.h"

#include "service/WebService.h"

std::weak_ptr<WebService> ServiceRequest::send(std::shared_ptr<WebServiceProtocol> delegate,
                                               std::int64_t tag) const {
    auto request = WebService::newWithWebServiceActionAndDelegate(action, std::move(delegate));
    request->setTag(tag);
    request->setWebServiceParameter(parameters);
    // This comes last because starting builds the envelope from the parameters set just above.
    request->getWebServiceResult(resultElement());
    return request;
}
