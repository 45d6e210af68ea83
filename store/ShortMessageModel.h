#pragma once

#include <optional>
#include <string>

// One row of the table short_message: one short message received by a watch's SIM. One field per column,
// named and ordered like the columns; an absent field is an SQL NULL.
struct ShortMessageModel {
    std::optional<std::string> Device{};
    std::optional<std::string> DeviceSMSID{};
    std::optional<std::string> deviceID{};
    std::optional<std::string> Type{};
    std::optional<std::string> Phone{};
    std::optional<std::string> SMS{};
    std::optional<std::string> CreateTime{};

    bool operator==(const ShortMessageModel&) const = default;
};
