/*
 * Answers questions about a call's ordered parameter list. Each question is a linear scan, so a
 * key that occurs twice counts by its first occurrence.
 */
#include "simulator/ServiceCall.h"

namespace simulator {

std::vector<std::string> ServiceCall::keys() const {
    std::vector<std::string> keys;
    keys.reserve(parameters.size());
    for (const auto& [key, value] : parameters)
        keys.push_back(key);
    return keys;
}

const std::string& ServiceCall::value(std::string_view key) const {
    // A missing key still needs a string to return by reference. A function-local static empty
    // string outlives every call, so it can serve as that string.
    static const std::string none;
    for (const auto& [name, text] : parameters) {
        if (name == key)
            return text;
    }
    return none;
}

bool ServiceCall::has(std::string_view key) const {
    for (const auto& [name, text] : parameters) {
        if (name == key)
            return true;
    }
    return false;
}

} // namespace simulator
