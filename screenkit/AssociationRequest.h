#pragma once

#include <optional>
#include <string>

// Another parent's request to follow one of the account's watches, as the relation screen answers
// it: the watch asked for (its DeviceID) and the account that asks.
struct AssociationRequest {
    std::optional<std::string> deviceId;
    std::optional<std::string> requesterId;

    // The same request: the same watch (pushes and poll entries name it by the integer value of its
    // id) asked for by the same account.
    bool isSameAs(const AssociationRequest& other) const;
};
