/*
 * Carries one bound watch between the store and its callers: addFavourite writes a whole
 * DeviceModel as one favourite_info row, and the favourite queries answer lists of them, one per
 * matching row.
 */
#pragma once

#include <optional>
#include <string>

// One row of the table favourite_info: one bound watch: the child's profile and the watch's identity. One
// field per column, named and ordered like the columns; an absent field is an SQL NULL.
struct DeviceModel {
    // Every value, dates and coordinates included, is text; an empty string is a present value,
    // bound as such, not as NULL.
    std::optional<std::string> ActiveDate{};
    std::optional<std::string> BabyName{};
    std::optional<std::string> BindNumber{};
    std::optional<std::string> DeviceType{};
    std::optional<std::string> Birthday{};
    std::optional<std::string> CreateTime{};
    std::optional<std::string> CurrentFirmware{};
    std::optional<std::string> DeviceID{};
    std::optional<std::string> DeviceModelID{};
    std::optional<std::string> Firmware{};
    std::optional<std::string> Gender{};
    std::optional<std::string> Grade{};
    std::optional<std::string> HireExpireDate{};
    std::optional<std::string> Date{};
    std::optional<std::string> HomeAddress{};
    std::optional<std::string> HomeLat{};
    std::optional<std::string> HomeLng{};
    std::optional<std::string> IsGuard{};
    // A model read back from the store has no Password, since addFavourite stores NULL in its
    // place.
    std::optional<std::string> Password{};
    std::optional<std::string> PhoneCornet{};
    std::optional<std::string> PhoneNumber{};
    std::optional<std::string> Photo{};
    std::optional<std::string> SchoolAddress{};
    std::optional<std::string> SchoolLat{};
    std::optional<std::string> SchoolLng{};
    std::optional<std::string> SerialNumber{};
    std::optional<std::string> UpdateTime{};
    std::optional<std::string> UserId{};
    std::optional<std::string> SetVersionNO{};
    std::optional<std::string> ContactVersionNO{};
    std::optional<std::string> OperatorType{};
    std::optional<std::string> SmsNumber{};
    std::optional<std::string> SmsBalanceKey{};
    std::optional<std::string> SmsFlowKey{};
    std::optional<std::string> LatestTime{};

    // Compares every field in declaration order; two absent fields are equal, while an absent
    // field and an empty string differ.
    bool operator==(const DeviceModel&) const = default;
};
