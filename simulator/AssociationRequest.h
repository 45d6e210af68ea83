#pragma once

#include "simulator/SimulatorStore.h"

#include <optional>
#include <string>

namespace simulator {

// An account asking to be associated with a watch that has an administrator. The request waits for
// the administrator, who hears of it twice with the same Content (the requester's UserId, ",", its
// name): as a type-2 entry of its next poll (and a push, where the caller sends one) and as a type-2
// entry of the watch's message record, from which it can be approved as well.
struct AssociationRequest {
    std::string administrator; // the administrator's LoginId
    std::string content;
    std::string message;

    // Keeps the request and enters it in the administrator's message record; the caller leaves the
    // poll entry. None when the watch or the requester is unknown, the requester is bound to the
    // watch already, or nobody administers it.
    static std::optional<AssociationRequest> ask(SimulatorStore& store, const std::string& deviceId,
                                                 const std::string& requesterLoginId);
};

} // namespace simulator
