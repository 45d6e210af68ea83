#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simulator {

// One action as the service read it from an envelope: its name and its parameters in body order.
struct ServiceCall {
    std::string action;
    std::vector<std::pair<std::string, std::string>> parameters;

    // The parameter keys in order.
    std::vector<std::string> keys() const;
    // The first value of the key; empty when the call has none.
    const std::string& value(std::string_view key) const;
    bool has(std::string_view key) const;
};

} // namespace simulator
