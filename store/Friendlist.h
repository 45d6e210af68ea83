#pragma once

#include <optional>
#include <string>

// One row of the table friendlist_tal: one friend (another watch) of a watch. One field per column, named and
// ordered like the columns; an absent field is an SQL NULL.
struct Friendlist {
    std::optional<std::string> BindNumber{};
    std::optional<std::string> DeviceFriendId{};
    std::optional<std::string> Relationship{};
    std::optional<std::string> FriendDevicedId{};
    std::optional<std::string> Name{};
    std::optional<std::string> Phone{};

    bool operator==(const Friendlist&) const = default;
};
