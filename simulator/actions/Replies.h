#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace simulator {

// The reply object every action answers: "Code" and "Message" first, then the action's own keys.
inline nlohmann::json reply(int code, const std::string& message = "") {
    return nlohmann::json{{"Code", code}, {"Message", message}};
}

} // namespace simulator
