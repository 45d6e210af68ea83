#pragma once

#include <string>
#include <vector>

namespace device {

// The kinds of attention a notification may ask for; the application registers a mask of them.
enum UserNotificationType : unsigned {
    userNotificationTypeNone = 0,
    userNotificationTypeBadge = 1,
    userNotificationTypeSound = 2,
    userNotificationTypeAlert = 4,
};

struct UserNotificationSettings {
    unsigned types = userNotificationTypeNone;
    std::vector<std::string> categories;

    bool operator==(const UserNotificationSettings&) const = default;
};

} // namespace device
