#pragma once

#include "service/WebServiceParameter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WebService;
class WebServiceProtocol;

// One action and its parameters in the order the service reads them, as the catalogue
// (ServiceActions) builds it.
struct ServiceRequest {
    std::string action;
    std::vector<WebServiceParameter> parameters;

    // The action name with Result appended, the element that carries every action's result.
    std::string resultElement() const { return action + "Result"; }

    // Creates the WebService with the delegate, sets the tag and the parameters and starts it with
    // the result element, on the calling thread. The caller keeps no reference to the request; what
    // this answers (which expires once the request has ended) tells its callbacks from those of the
    // caller's other requests.
    std::weak_ptr<WebService> send(std::shared_ptr<WebServiceProtocol> delegate, std::int64_t tag) const;
};
