#pragma once

#include <optional>
#include <string>

// One row of the table message_tab: one message of the service's record about a watch. One field per column,
// named and ordered like the columns; an absent field is an SQL NULL.
struct MessageModel {
    std::optional<std::string> DeviceID{};
    std::optional<std::string> Type{};
    std::optional<std::string> AddDevice{};
    std::optional<std::string> Content{};
    std::optional<std::string> Message{};
    std::optional<std::string> CreateTime{};

    bool operator==(const MessageModel&) const = default;
};
