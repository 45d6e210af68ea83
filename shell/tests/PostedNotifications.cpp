/*
 * Records the posts of chosen notification names in the order they come, from any thread. One
 * observer is added per name under the owner_ token, and each one appends under the mutex. Readers
 * work on a copy taken under the same lock.
 */
#include "shell/tests/PostedNotifications.h"

#include "platform/core/NotificationCenter.h"

#include <any>

namespace shell::testing {

PostedNotifications::PostedNotifications(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        core::NotificationCenter::shared().addObserver(
            owner_, name, [this, name](const core::Notification& posted) {
                // The pointer form of any_cast gives null when the object is not a long long, so a
                // post carrying a string, such as "2", is recorded with no count.
                const auto* count = std::any_cast<long long>(&posted.object);
                std::lock_guard lock(mutex_);
                posts_.emplace_back(name, count ? std::optional<long long>(*count) : std::nullopt);
            });
    }
}

// Returns a copy, so names and count work on a snapshot while posts keep coming.
std::vector<std::pair<std::string, std::optional<long long>>> PostedNotifications::taken() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::vector<std::string> PostedNotifications::names() const {
    std::vector<std::string> found;
    for (const auto& post : taken())
        found.push_back(post.first);
    return found;
}

std::size_t PostedNotifications::count(const std::string& name) const {
    std::size_t found = 0;
    for (const auto& post : taken())
        found += post.first == name;
    return found;
}

} // namespace shell::testing
