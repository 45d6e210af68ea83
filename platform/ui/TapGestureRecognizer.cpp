/*
 * Recognises a tap or a run of taps on top of the gesture recogniser. began drops any pending wait
 * and fails when more fingers touch than required. moved fails once the touch strays beyond
 * kAllowableMovement from its start. ended counts a tap when the last finger lifts. Between taps a
 * one-shot timer fails and resets the recogniser if no next tap begins within kMultiTapInterval.
 * didReset clears the count and cancels the timer.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/core/Timer.h"

#include <cmath>

namespace ui {

TapGestureRecognizer::~TapGestureRecognizer() {
    stopWaiting();
}

void TapGestureRecognizer::stopWaiting() {
    if (waitForNextTap_) {
        waitForNextTap_->invalidate();
        waitForNextTap_.reset();
    }
}

void TapGestureRecognizer::began(const Touches&) {
    stopWaiting();
    // Keeps the most fingers seen during this tap; ended requires it to equal touchesRequired_
    // exactly.
    mostTouches_ = std::max(mostTouches_, numberOfTouches());
    if (numberOfTouches() > static_cast<std::size_t>(touchesRequired_)) {
        fail();
        return;
    }
    start_ = locationInView(nullptr);
}

void TapGestureRecognizer::moved(const Touches&) {
    const Point now = locationInView(nullptr);
    if (std::hypot(now.x - start_.x, now.y - start_.y) > kAllowableMovement) {
        fail();
    }
}

void TapGestureRecognizer::ended(const Touches& touches) {
    if (touches.size() < numberOfTouches()) {
        return; // another finger is still down
    }
    if (mostTouches_ != static_cast<std::size_t>(touchesRequired_)) {
        fail();
        return;
    }
    mostTouches_ = 0;
    // For a double tap, the first lift makes taps_ 1, which is below 2, so the timer starts
    // waiting.
    if (++taps_ < tapsRequired_) {
        std::weak_ptr<GestureRecognizer> weak = weak_from_this();
        waitForNextTap_ = core::Timer::scheduledTimer(kMultiTapInterval, false, [weak](core::Timer&) {
            if (auto self = weak.lock()) {
                self->fail();
                self->reset();
            }
        });
        return;
    }
    if (mayBegin()) {
        setState(State::Ended);
    } else {
        fail();
    }
}

void TapGestureRecognizer::didReset() {
    stopWaiting();
    taps_ = 0;
    mostTouches_ = 0;
}

} // namespace ui
