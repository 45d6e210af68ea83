#pragma once

#include <optional>
#include <string>

// One row of the table location_cache: one resolved address of a position, shared by all watches. One field
// per column, named and ordered like the columns; an absent field is an SQL NULL.
struct LocationCache {
    std::optional<std::string> LatitudeCache{};
    std::optional<std::string> LongitudeCache{};
    std::optional<std::string> LocationAddress{};
    std::optional<std::string> LocationCacheType{};
    std::optional<std::string> ServerTimeCache{};

    bool operator==(const LocationCache&) const = default;
};
