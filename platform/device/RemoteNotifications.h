#pragma once

#include "platform/device/RemoteNotificationsDelegate.h"
#include "platform/device/UserNotificationSettings.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace device {

// Push registration and delivery for the application: the phone's side of the push service. One
// per process; called on the main thread, and every delegate call comes on the main run loop.
// Payloads come from the push channel, from tests (deliver), or with the launch.
class RemoteNotifications {
public:
    // One registration call, as the application made it.
    struct Registration {
        enum class Kind {
            remoteNotificationTypes,  // the older platforms' single call
            userNotificationSettings, // the newer platforms' first step
            remoteNotifications,      // ... and their second
        };
        Kind kind;
        unsigned types;

        bool operator==(const Registration&) const = default;
    };

    static RemoteNotifications& shared();

    // Held weakly.
    void setDelegate(std::weak_ptr<RemoteNotificationsDelegate> delegate);

    void registerForRemoteNotificationTypes(unsigned types);
    void registerUserNotificationSettings(const UserNotificationSettings& settings);
    void registerForRemoteNotifications();
    std::optional<UserNotificationSettings> currentUserNotificationSettings() const;
    // Every registration call in order, for tests.
    std::vector<Registration> registrations() const;
    // Tests: later registrations fail as when the push service cannot be reached.
    void setRegistrationFails(bool fails);

    // A payload for the application, handed to its delegate on the main run loop.
    void deliver(nlohmann::json payload);
    // Every answer given to a delivery's completion handler, in order, for tests.
    std::vector<BackgroundFetchResult> fetchResults() const;

    // The payload the application was started from, if any (the launch options).
    void setLaunchRemoteNotification(std::optional<nlohmann::json> payload);
    std::optional<nlohmann::json> launchRemoteNotification() const;

    // Forgets the delegate and everything recorded (between tests).
    void reset();

private:
    RemoteNotifications() = default;

    std::shared_ptr<RemoteNotificationsDelegate> delegate() const;
    void record(Registration registration);
    void deliverToken();

    mutable std::mutex mutex_;
    std::weak_ptr<RemoteNotificationsDelegate> delegate_;
    std::vector<Registration> registrations_;
    std::optional<UserNotificationSettings> settings_;
    bool registrationFails_ = false;
    std::vector<BackgroundFetchResult> fetchResults_;
    std::optional<nlohmann::json> launchPayload_;
};

} // namespace device
