/*
 * Keeps the enabled switch, the authorization status, an optional preset answer, the provider and
 * weak references to created managers, all in one process-wide object. Each change or injected
 * event is posted to the main run loop. The posted work rechecks state, because managers may have
 * stopped or been destroyed meanwhile. A start yields an error, the provider's present fix, or
 * nothing until authorization is answered.
 */
#include "platform/device/LocationServices.h"

#include "platform/core/RunLoop.h"
#include "platform/device/ConfiguredLocationProvider.h"
#include "platform/device/LocationManager.h"

#include <cassert>

namespace device {

LocationServices& LocationServices::shared() {
    static auto* services = new LocationServices(); // never destroyed, like the main loop it posts to
    return *services;
}

LocationServices::LocationServices() : provider_(std::make_shared<ConfiguredLocationProvider>()) {}

// Clearing requestPending_ makes an authorization answer that is already posted do nothing.
void LocationServices::reset() {
    assert(core::RunLoop::isMainThread());
    enabled_ = true;
    status_ = LocationAuthorizationStatus::notDetermined;
    answer_.reset();
    requestPending_ = false;
    provider_ = std::make_shared<ConfiguredLocationProvider>();
    managers_.clear();
}

void LocationServices::add(const std::shared_ptr<LocationManager>& manager) {
    assert(core::RunLoop::isMainThread());
    // Expired entries are pruned only when a manager is added; the other walks skip them by
    // locking.
    std::erase_if(managers_, [](const auto& weak) { return weak.expired(); });
    managers_.push_back(manager);
}

std::vector<std::shared_ptr<LocationManager>> LocationServices::liveManagers() {
    std::vector<std::shared_ptr<LocationManager>> live;
    for (const auto& weak : managers_) {
        if (auto manager = weak.lock()) {
            live.push_back(std::move(manager));
        }
    }
    return live;
}

// Weak references to the managers updating now, captured by posted work so that a manager
// destroyed before it runs is skipped.
std::vector<std::weak_ptr<LocationManager>> LocationServices::updatingManagers() {
    std::vector<std::weak_ptr<LocationManager>> updating;
    for (const auto& manager : liveManagers()) {
        if (manager->isUpdatingLocation()) {
            updating.push_back(manager);
        }
    }
    return updating;
}

void LocationServices::setEnabled(bool enabled) {
    assert(core::RunLoop::isMainThread());
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Managers started after this change hear of it from their own start.
    core::RunLoop::main().post([this, updating = updatingManagers()] {
        for (const auto& weak : updating) {
            auto manager = weak.lock();
            if (!manager || !manager->isUpdatingLocation()) {
                continue;
            }
            // enabled_ and status_ are read when the work runs, so after an off-then-on within one
            // turn both posts act on the final state.
            if (!enabled_) {
                manager->receiveError(LocationError::denied);
            } else if (isAuthorized(status_)) {
                deliverCurrentFix(*manager);
            }
        }
    });
}

void LocationServices::setAuthorizationStatus(LocationAuthorizationStatus status) {
    assert(core::RunLoop::isMainThread());
    if (status_ == status) {
        return;
    }
    status_ = status;
    core::RunLoop::main().post([this, status, updating = updatingManagers()] {
        // Every live manager hears the new status, whether updating or not, even while services
        // are off.
        for (const auto& manager : liveManagers()) {
            manager->receiveAuthorizationStatus(status);
        }
        if (!enabled_) {
            return;
        }
        for (const auto& weak : updating) {
            auto manager = weak.lock();
            if (!manager || !manager->isUpdatingLocation()) {
                continue;
            }
            // This uses the captured status, not status_. A notDetermined status neither delivers
            // nor fails, so the manager keeps waiting.
            if (isAuthorized(status)) {
                deliverCurrentFix(*manager);
            } else if (status != LocationAuthorizationStatus::notDetermined) {
                manager->receiveError(LocationError::denied);
            }
        }
    });
}

void LocationServices::requestAuthorization(LocationAuthorizationStatus wanted) {
    assert(core::RunLoop::isMainThread());
    // The user is asked once; later requests, and requests while services are off, change nothing.
    if (!enabled_ || status_ != LocationAuthorizationStatus::notDetermined || requestPending_) {
        return;
    }
    // requestPending_ stops a second request in the same turn from posting a second answer.
    requestPending_ = true;
    core::RunLoop::main().post([this, wanted] {
        if (!requestPending_) {
            return; // reset meanwhile
        }
        requestPending_ = false;
        // Without a preset answer, the request is granted as asked. setAuthorizationStatus posts
        // again, so managers hear of the answer one turn later.
        setAuthorizationStatus(answer_.value_or(wanted));
    });
}

void LocationServices::startUpdates(const std::shared_ptr<LocationManager>& manager) {
    assert(core::RunLoop::isMainThread());
    core::RunLoop::main().post([this, weak = std::weak_ptr<LocationManager>(manager)] {
        auto started = weak.lock();
        if (!started || !started->isUpdatingLocation()) {
            return;
        }
        if (!enabled_) {
            started->receiveError(LocationError::denied);
        } else if (isAuthorized(status_)) {
            deliverCurrentFix(*started);
        } else if (status_ != LocationAuthorizationStatus::notDetermined) {
            started->receiveError(LocationError::denied);
        }
        // Not determined yet: the fix follows the user's answer.
    });
}

void LocationServices::deliverCurrentFix(LocationManager& manager) {
    // A start and an authorisation that arrive together give one present fix, not two.
    if (!provider_ || !manager.awaitsFirstFix()) {
        return;
    }
    // A provider with no position delivers nothing, and the manager keeps waiting for its first
    // fix.
    if (auto fix = provider_->currentFix()) {
        manager.receiveFix(*fix);
    }
}

void LocationServices::injectFix(const Location& fix) {
    assert(core::RunLoop::isMainThread());
    core::RunLoop::main().post([this, fix] {
        if (!enabled_ || !isAuthorized(status_)) {
            return;
        }
        // Fixes go to every live manager; receiveFix drops them for managers that are not updating
        // and applies each manager's distance filter.
        for (const auto& manager : liveManagers()) {
            manager->receiveFix(fix);
        }
    });
}

void LocationServices::injectError(LocationError error) {
    assert(core::RunLoop::isMainThread());
    core::RunLoop::main().post([this, error] {
        for (const auto& manager : liveManagers()) {
            // Unlike fixes, errors reach updating managers whatever the enabled or authorization
            // state.
            if (manager->isUpdatingLocation()) {
                manager->receiveError(error);
            }
        }
    });
}

} // namespace device
