#pragma once

#include "platform/core/NotificationCenter.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

// In-app notifications for an object of the user interface. Views and controllers are touched, and
// end, on the main thread only, while a post may come from any thread (the home screen's poll posts
// from its own). The registrations are tied to a token that this object keeps, never to the
// observing object, so a post on another thread never holds that object: the callback reaches it on
// the main thread, at once when the post is made there, else queued to the main queue in the order
// of the posts. The poster never waits for the main thread.
//
// Ownership and thread: a member of the observing object, made and destroyed with it on the main
// thread; its destruction ends the registrations, and a queued post that finds the object gone is
// dropped.
class MainThreadObservers {
public:
    MainThreadObservers();
    ~MainThreadObservers();
    MainThreadObservers(const MainThreadObservers&) = delete;
    MainThreadObservers& operator=(const MainThreadObservers&) = delete;

    // Calls callback(object, notification) on the main thread for every post of the name.
    template <typename Object>
    void observe(const std::weak_ptr<Object>& object, std::string name,
                 std::function<void(Object&, const core::Notification&)> callback) {
        add(std::move(name),
            [object, callback = std::move(callback)](const core::Notification& notification) {
                if (const std::shared_ptr<Object> target = object.lock()) // on the main thread
                    callback(*target, notification);
            });
    }

private:
    void add(std::string name, std::function<void(const core::Notification&)> onMain);

    std::shared_ptr<int> token_;
};

} // namespace ui
