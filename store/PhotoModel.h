#pragma once

#include <optional>
#include <string>

// One row of the table photo_table: one photo taken by a watch. One field per column, named and ordered like
// the columns; an absent field is an SQL NULL.
struct PhotoModel {
    std::optional<std::string> DevicePhotoId{};
    std::optional<std::string> DeviceID{};
    std::optional<std::string> Source{};
    std::optional<std::string> DeviceTime{};
    std::optional<std::string> Latitude{};
    std::optional<std::string> Longitude{};
    std::optional<std::string> Mark{};
    std::optional<std::string> Path{};
    std::optional<std::string> Length{};
    std::optional<std::string> CreateTime{};
    std::optional<std::string> UpdateTime{};
    std::optional<std::string> Address{};

    bool operator==(const PhotoModel&) const = default;
};
