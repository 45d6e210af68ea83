#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace core {

struct Notification {
    std::string name;
    std::any object; // empty when the poster gave none
};

// Named posts delivered synchronously, on the posting thread, to the observers registered for the
// name. An observer is tied to an owner; once the owner is gone its callback is skipped and dropped.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;
    using Token = std::uint64_t;

    static NotificationCenter& shared();

    Token addObserver(std::weak_ptr<const void> owner, std::string name, Callback callback);
    void removeObserver(Token token);
    // Removes every registration of the owner (a screen stops observing when it is released).
    void removeObserver(const void* owner);

    void post(const std::string& name, std::any object = {});

private:
    struct Entry {
        Token token;
        std::weak_ptr<const void> owner;
        const void* ownerAddress;
        std::string name;
        std::shared_ptr<Callback> callback;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    Token nextToken_ = 1;
};

} // namespace core
