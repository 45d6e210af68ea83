#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace simulator {

// The reply object every action answers: its "Code" and "Message", to which the action adds its own keys.
inline nlohmann::json reply(int code, const std::string& message = "") {
    return nlohmann::json{{"Code", code}, {"Message", message}};
}

} // namespace simulator
