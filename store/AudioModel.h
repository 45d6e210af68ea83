#pragma once

#include <optional>
#include <string>

// One row of the table audio_table: one voice or text message between the family and a watch. One field per
// column, named and ordered like the columns; an absent field is an SQL NULL.
struct AudioModel {
    std::optional<std::string> DeviceVoiceId{};
    std::optional<std::string> DeviceID{};
    std::optional<std::string> State{};
    std::optional<std::string> Type{};
    std::optional<std::string> ObjectId{};
    std::optional<std::string> Mark{};
    std::optional<std::string> Path{};
    std::optional<std::string> Length{};
    std::optional<std::string> MsgType{};
    std::optional<std::string> CreateTime{};
    std::optional<std::string> UpdateTime{};

    bool operator==(const AudioModel&) const = default;
};
