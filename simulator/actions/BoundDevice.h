#pragma once

#include "platform/net/Json.h"
#include "simulator/ServiceCall.h"
#include "simulator/SimulatorStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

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

// The watch named by the call's "deviceId" when it is bound to the account of its "loginId".
inline std::optional<nlohmann::json> boundDevice(const ServiceCall& call, SimulatorStore& store) {
    return boundDevice(store, call.value("loginId"), call.value("deviceId"));
}

// Whether the binding is there, whether or not the service knows the watch's entry.
inline bool isBound(SimulatorStore& store, const std::string& loginId, const std::string& deviceId) {
    const std::vector<std::string> bound = store.accountsOf(deviceId);
    return std::find(bound.begin(), bound.end(), loginId) != bound.end();
}

} // namespace simulator
