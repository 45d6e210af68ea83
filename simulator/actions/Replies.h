#pragma once

#include "platform/net/Json.h"
#include "simulator/actions/ServiceTexts.h"

#include <nlohmann/json.hpp>
#include <string>

namespace simulator {

// What the application sends as "project" with the requests it makes before an account signs in.
inline constexpr const char* kProject = "Tallomir";

// The reply object every action answers: its "Code" and "Message", to which the action adds its own keys.
inline nlohmann::json reply(int code, ServiceText message = {}) {
    return nlohmann::json{{"Code", code}, {"Message", std::string(message.key())}};
}

// A field of a request's or an entry's object as text; empty when it is missing.
inline std::string text(const nlohmann::json& object, const char* key) {
    return net::jsonText(object, key).value_or("");
}

} // namespace simulator
