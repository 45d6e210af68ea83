#pragma once

#include "platform/device/UserNotificationSettings.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace device {

// How the application answers a delivery it was woken for.
enum class BackgroundFetchResult {
    newData = 0,
    noData = 1,
    failed = 2,
};

// The application's side of push notifications, called on the main run loop. Every operation is
// optional; a delivery whose handler is not implemented is never answered.
class RemoteNotificationsDelegate {
public:
    using FetchCompletionHandler = std::function<void(BackgroundFetchResult)>;

    virtual ~RemoteNotificationsDelegate() = default;

    virtual void applicationDidRegisterUserNotificationSettings(const UserNotificationSettings&) {}
    // The token's raw bytes (DeviceToken::text gives the service's form).
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string&) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string&) {}
    virtual void applicationDidReceiveRemoteNotificationFetchCompletionHandler(const nlohmann::json&,
                                                                               FetchCompletionHandler) {}
};

} // namespace device
