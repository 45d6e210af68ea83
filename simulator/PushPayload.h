#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace simulator {

// A push as the service sends it: "aps" with the "alert" text and the "badge" number, and "Content"
// with the push type, the watch's DeviceID and a third element (for an association request the
// requester's user id and name joined by ",", else empty).
struct PushPayload {
    static nlohmann::json make(int type, const std::string& deviceId, const std::string& detail,
                               const std::string& alert, long long badge);
};

} // namespace simulator
