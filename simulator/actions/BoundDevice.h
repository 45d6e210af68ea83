#pragma once

#include "platform/net/Json.h"
#include "simulator/SimulatorStore.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace simulator {

// The watch's entry when the watch is bound to the account; what a request about a watch may touch.
inline std::optional<nlohmann::json> boundDevice(SimulatorStore& store, const std::string& loginId,
                                                 const std::string& deviceId) {
    for (nlohmann::json& device : store.devicesOf(loginId)) {
        if (net::jsonText(device, "DeviceID").value_or("") == deviceId)
            return std::move(device);
    }
    return std::nullopt;
}

} // namespace simulator
