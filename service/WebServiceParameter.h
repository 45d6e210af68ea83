#pragma once

#include <optional>
#include <string>

// One named string parameter of a request, written as an element named after the key whose text is
// the value. A parameter without a value is written with the text "(null)".
class WebServiceParameter {
public:
    WebServiceParameter() = default;
    WebServiceParameter(std::string key, std::optional<std::string> value)
        : key_(std::move(key)), value_(std::move(value)) {}

    static WebServiceParameter newWithKeyAndValue(std::string key, std::optional<std::string> value) {
        return WebServiceParameter(std::move(key), std::move(value));
    }

    const std::string& key() const { return key_; }
    const std::optional<std::string>& value() const { return value_; }

    bool operator==(const WebServiceParameter&) const = default;

private:
    std::string key_;
    std::optional<std::string> value_;
};
