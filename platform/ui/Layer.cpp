/*
 * Keeps a layer's animations as entries of key, animation and optional removal timer. Adding
 * replaces the entry with the same key and may schedule a one-shot timer that removes the new
 * entry at its end. Removing by key, or removing all, invalidates the timers of the entries it
 * drops, and the destructor removes all.
 */
#include "platform/ui/Layer.h"

#include "platform/core/Timer.h"
#include "platform/ui/MediaTime.h"

#include <algorithm>
#include <cmath>

namespace ui {

Layer::~Layer() {
    removeAllAnimations();
}

void Layer::addAnimation(BasicAnimation animation, const std::string& key) {
    removeAnimation(key);
    const double now = currentMediaTime();
    if (animation.beginTime == 0) {
        animation.beginTime = now;
    }
    Entry entry{key, animation, nullptr};
    // Example: begin 10, active duration 2, added at 11, so the timer fires after 1 second; an end
    // already past gives 0.
    const double end = animation.beginTime + animation.activeDuration();
    if (animation.removedOnCompletion && std::isfinite(end) && !key.empty()) {
        std::weak_ptr<int> alive = alive_;
        entry.removal =
            core::Timer::scheduledTimer(std::max(0.0, end - now), false, [this, alive, key](core::Timer&) {
                // alive_ dies with the layer, so a timer that fires later leaves the layer alone.
                if (alive.lock()) {
                    removeAnimation(key);
                }
            });
    }
    animations_.push_back(std::move(entry));
}

void Layer::removeAnimation(const std::string& key) {
    std::erase_if(animations_, [&](Entry& entry) {
        // An empty key never matches, so entries added under it leave only through
        // removeAllAnimations.
        if (entry.key != key || key.empty()) {
            return false;
        }
        if (entry.removal) {
            entry.removal->invalidate();
        }
        return true;
    });
}

void Layer::removeAllAnimations() {
    for (Entry& entry : animations_) {
        if (entry.removal) {
            entry.removal->invalidate();
        }
    }
    animations_.clear();
}

const BasicAnimation* Layer::animationForKey(const std::string& key) const {
    for (const Entry& entry : animations_) {
        if (entry.key == key && !key.empty()) {
            return &entry.animation;
        }
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const Entry& entry : animations_) {
        if (!entry.key.empty()) {
            keys.push_back(entry.key);
        }
    }
    return keys;
}

} // namespace ui
