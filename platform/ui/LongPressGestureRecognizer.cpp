/*
 * Recognises a long press: one touch starts a one-shot timer that begins the gesture if it is
 * still Possible, still tracking and allowed by mayBegin, and fails it otherwise. Straying beyond
 * allowableMovement before then fails it; afterwards moves report Changed and lift-off reports
 * Ended.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/core/Timer.h"

#include <cmath>

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    stopTimer();
}

void LongPressGestureRecognizer::stopTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void LongPressGestureRecognizer::began(const Touches&) {
    // A second finger fails a press that is still waiting; one that has already begun carries on.
    if (numberOfTouches() > 1) {
        if (state() == State::Possible) {
            stopTimer();
            fail();
        }
        return;
    }
    start_ = locationInView(nullptr);
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = core::Timer::scheduledTimer(minimumPressDuration_, false, [this, weak](core::Timer&) {
        auto self = weak.lock();
        // The state and tracking checks skip a press that failed or ended before the timer fired.
        if (!self || state() != State::Possible || !isTracking()) {
            return;
        }
        if (mayBegin()) {
            setState(State::Began);
        } else {
            fail();
        }
    });
}

void LongPressGestureRecognizer::moved(const Touches&) {
    if (state() == State::Possible) {
        const Point now = locationInView(nullptr);
        if (std::hypot(now.x - start_.x, now.y - start_.y) > allowableMovement_) {
            stopTimer();
            fail();
        }
        return;
    }
    setState(State::Changed);
}

void LongPressGestureRecognizer::ended(const Touches&) {
    stopTimer();
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else {
        fail();
    }
}

void LongPressGestureRecognizer::didReset() {
    stopTimer();
}

} // namespace ui
