/*
 * Keeps a list of observer registrations, each a name, a weak owner and a shared callback, under
 * one mutex. post copies the matching ones out under the lock and calls them after it is released,
 * in the order they were registered, so a callback may add or remove observers or post again
 * without deadlocking.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace core {

NotificationCenter& NotificationCenter::shared() {
    static auto* center = new NotificationCenter(); // never destroyed: posts may come during exit
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::weak_ptr<const void> owner, std::string name,
                                                          Callback callback) {
    std::lock_guard lock(mutex_);
    const Token token = nextToken_++;
    // Kept as a plain address for removeObserver(const void*); it is null when the owner is
    // already gone at registration.
    const void* address = owner.lock().get();
    entries_.push_back({token, std::move(owner), address, std::move(name),
                        std::make_shared<Callback>(std::move(callback))});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.token == token; });
}

void NotificationCenter::removeObserver(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.ownerAddress == owner; });
}

void NotificationCenter::post(const std::string& name, std::any object) {
    struct Delivery {
        Token token;
        std::weak_ptr<const void> owner;
        std::weak_ptr<Callback> callback;
    };
    std::vector<Delivery> deliveries;
    {
        std::lock_guard lock(mutex_);
        // Registrations whose owner has gone are pruned here, on each post, not when the owner
        // dies.
        std::erase_if(entries_, [](const Entry& entry) { return entry.owner.expired(); });
        for (const auto& entry : entries_) {
            if (entry.name == name) {
                deliveries.push_back({entry.token, entry.owner, entry.callback});
            }
        }
    }
    const Notification notification{name, std::move(object)};
    for (const auto& delivery : deliveries) {
        // Holding the owner for the call keeps it alive while its callback runs; an observer added
        // during this post is not called until the next one.
        auto owner = delivery.owner.lock();
        auto callback = delivery.callback.lock(); // gone when removed by an earlier observer
        if (owner && callback) {
            (*callback)(notification);
        }
    }
}

} // namespace core
