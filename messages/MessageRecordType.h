#pragma once

#include <optional>
#include <string>

// What a message record entry's Type code means on screen: the localisation key of the row's title
// and the name of its icon. Codes are read as integers; an unreadable code counts as a school-guardian
// event like any other code not listed.
struct MessageRecordType {
    enum class Kind {
        BindingRequest,
        Agreed,
        Refused,
        Updated,
        WatchSynchronised,
        ContactsSynchronised,
        ChildSynchronised,
        Announcement,
        Alarm,
        SchoolGuardian
    };

    Kind kind;
    std::string titleKey;
    std::string iconImage;

    // The meaning of the code; `k4Watch` (a current watch of DeviceType "2") picks the k4 titles.
    static MessageRecordType of(const std::optional<std::string>& type, bool k4Watch);
};
