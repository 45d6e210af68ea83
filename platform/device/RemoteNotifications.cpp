/*
 * Keeps the shared push state behind one mutex and hands results to the delegate by posting tasks
 * to the main run loop. Each task looks up the delegate only when it runs. Registration calls are
 * recorded in order. Those asking for a token schedule deliverToken, which decides between success
 * and failure at run time. deliver posts a payload together with a completion handler that records
 * the application's answer.
 */
#include "platform/device/RemoteNotifications.h"

#include "platform/core/RunLoop.h"
#include "platform/device/DeviceToken.h"

namespace device {

RemoteNotifications& RemoteNotifications::shared() {
    static auto* notifications = new RemoteNotifications(); // never destroyed: late completions may record
    return *notifications;
}

void RemoteNotifications::setDelegate(std::weak_ptr<RemoteNotificationsDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

// Upgrades the weak pointer under the lock and returns with the lock released, so a delegate call
// may re-enter this object without deadlocking on the non-recursive mutex.
std::shared_ptr<RemoteNotificationsDelegate> RemoteNotifications::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void RemoteNotifications::record(Registration registration) {
    std::lock_guard lock(mutex_);
    registrations_.push_back(registration);
}

std::vector<RemoteNotifications::Registration> RemoteNotifications::registrations() const {
    std::lock_guard lock(mutex_);
    return registrations_;
}

void RemoteNotifications::setRegistrationFails(bool fails) {
    std::lock_guard lock(mutex_);
    registrationFails_ = fails;
}

std::optional<UserNotificationSettings> RemoteNotifications::currentUserNotificationSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void RemoteNotifications::registerForRemoteNotificationTypes(unsigned types) {
    record({Registration::Kind::remoteNotificationTypes, types});
    deliverToken();
}

void RemoteNotifications::registerUserNotificationSettings(const UserNotificationSettings& settings) {
    record({Registration::Kind::userNotificationSettings, settings.types});
    {
        std::lock_guard lock(mutex_);
        // Stored before the post, so currentUserNotificationSettings reports the settings at once,
        // before the delegate hears of them.
        settings_ = settings;
    }
    // The settings are copied into the task; this stays valid because the shared instance is never
    // destroyed.
    core::RunLoop::main().post([this, settings] {
        if (auto receiver = delegate()) {
            receiver->applicationDidRegisterUserNotificationSettings(settings);
        }
    });
}

void RemoteNotifications::registerForRemoteNotifications() {
    record({Registration::Kind::remoteNotifications,
            currentUserNotificationSettings().value_or(UserNotificationSettings{}).types});
    deliverToken();
}

void RemoteNotifications::deliverToken() {
    core::RunLoop::main().post([this] {
        bool fails = false;
        {
            std::lock_guard lock(mutex_);
            // Read when the task runs, not at the call. A setRegistrationFails(true) made before
            // the run loop drains still turns a pending registration into a failure.
            fails = registrationFails_;
        }
        const std::optional<std::string> token = fails ? std::nullopt : DeviceToken::current();
        auto receiver = delegate();
        // With no delegate the outcome is dropped and never retried.
        if (!receiver) {
            return;
        }
        if (token) {
            receiver->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*token);
        } else {
            receiver->applicationDidFailToRegisterForRemoteNotificationsWithError(
                "no valid push token could be obtained");
        }
    });
}

void RemoteNotifications::deliver(nlohmann::json payload) {
    core::RunLoop::main().post([this, payload = std::move(payload)] {
        auto receiver = delegate();
        if (!receiver) {
            return; // nobody to hand it to: the push is dropped, as by a phone without the application
        }
        receiver->applicationDidReceiveRemoteNotificationFetchCompletionHandler(
            payload, [this](BackgroundFetchResult result) {
                std::lock_guard lock(mutex_);
                fetchResults_.push_back(result);
            });
    });
}

std::vector<BackgroundFetchResult> RemoteNotifications::fetchResults() const {
    std::lock_guard lock(mutex_);
    return fetchResults_;
}

void RemoteNotifications::setLaunchRemoteNotification(std::optional<nlohmann::json> payload) {
    std::lock_guard lock(mutex_);
    launchPayload_ = std::move(payload);
}

std::optional<nlohmann::json> RemoteNotifications::launchRemoteNotification() const {
    std::lock_guard lock(mutex_);
    return launchPayload_;
}

void RemoteNotifications::reset() {
    std::lock_guard lock(mutex_);
    delegate_.reset();
    registrations_.clear();
    settings_.reset();
    registrationFails_ = false;
    fetchResults_.clear();
    launchPayload_.reset();
}

} // namespace device
