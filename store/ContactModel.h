#pragma once

#include <optional>
#include <string>

// One row of the table contact_tal: one entry of a watch's phone book. One field per column, named and
// ordered like the columns; an absent field is an SQL NULL.
struct ContactModel {
    std::optional<std::string> BindNumber{};
    std::optional<std::string> DeviceContactId{};
    std::optional<std::string> Relationship{};
    std::optional<std::string> Photo{};
    std::optional<std::string> PhoneNumber{};
    std::optional<std::string> PhoneShort{};
    std::optional<std::string> Type{};
    std::optional<std::string> ObjectId{};
    std::optional<std::string> HeadImg{};

    bool operator==(const ContactModel&) const = default;
};
