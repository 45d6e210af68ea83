#pragma once

#include <optional>
#include <string>

// One row of the table locaion_table: the last reported state of one watch. One field per column, named and
// ordered like the columns; an absent field is an SQL NULL.
struct LocationModel {
    std::optional<std::string> Device{};
    std::optional<std::string> Altitude{};
    std::optional<std::string> Course{};
    std::optional<std::string> LocationType{};
    std::optional<std::string> CreateTime{};
    std::optional<std::string> Electricity{};
    std::optional<std::string> GSM{};
    std::optional<std::string> Step{};
    std::optional<std::string> Health{};
    std::optional<std::string> Latitude{};
    std::optional<std::string> Longitude{};
    std::optional<std::string> Online{};
    std::optional<std::string> SatelliteNumber{};
    std::optional<std::string> ServerTime{};
    std::optional<std::string> Speed{};
    std::optional<std::string> UpdateTime{};
    std::optional<std::string> DeviceTime{};

    bool operator==(const LocationModel&) const = default;
};
