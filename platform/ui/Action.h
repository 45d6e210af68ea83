#pragma once

#include <functional>
#include <memory>

namespace ui {

// Binds a member function of a target to an action without keeping the target alive: once the
// target is gone the action does nothing (targets are not retained, as on the phone). The sender
// passed to the action must be of the method's parameter type, else the call is skipped.
template <typename Sender, typename Base, typename Target, typename Owner, typename Param>
std::function<void(Base&)> weakAction(const std::shared_ptr<Target>& target, void (Owner::*method)(Param&)) {
    std::weak_ptr<Owner> weak = std::static_pointer_cast<Owner>(target);
    return [weak, method](Base& sender) {
        auto alive = weak.lock();
        auto* typed = dynamic_cast<Param*>(&sender);
        if (alive && typed) {
            ((*alive).*method)(*typed);
        }
    };
}

template <typename Sender, typename Base, typename Target, typename Owner>
std::function<void(Base&)> weakAction(const std::shared_ptr<Target>& target, void (Owner::*method)()) {
    std::weak_ptr<Owner> weak = std::static_pointer_cast<Owner>(target);
    return [weak, method](Base&) {
        if (auto alive = weak.lock()) {
            ((*alive).*method)();
        }
    };
}

} // namespace ui
