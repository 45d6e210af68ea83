#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// A push payload as the service sends it: "aps" with "alert" and "badge", and "Content" with the
// push type, the watch's DeviceID and, for an association request, the requester's id and name
// joined by ",". Values may come as texts or numbers.
struct RemoteNotificationPayload {
    std::string alert;
    long long badge = 0;
    // The three "Content" elements as texts; absent when the payload carries no usable "Content"
    // (missing, not an array, fewer than two elements).
    std::optional<std::string> type;
    std::string deviceId;
    std::string requester;

    long long typeCode() const;
    // The requester's id (before the first ",") and name (after it; empty without one).
    std::string requesterId() const;
    std::string requesterName() const;

    // Never fails: what cannot be read is left empty.
    static RemoteNotificationPayload parse(const nlohmann::json& payload);
};
