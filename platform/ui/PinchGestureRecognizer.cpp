/*
 * Follows the distance between the first two touches. began records it as the reference with a
 * scale of 1, moved updates lastDistance_ and begins once the distance has changed by 2 points,
 * and scale() multiplies the scale set at the reference by the ratio of the distances. A third
 * finger fails the gesture.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

double PinchGestureRecognizer::distance() const {
    if (touches().size() < 2) {
        // With fewer than two touches the last distance is kept, so the scale does not collapse to
        // zero.
        return lastDistance_;
    }
    const Point a = touches()[0]->windowLocation();
    const Point b = touches()[1]->windowLocation();
    return std::hypot(a.x - b.x, a.y - b.y);
}

double PinchGestureRecognizer::scale() const {
    // With reference 100, current 150 and scaleAtReference_ 2, the scale is 3. A zero reference
    // (no second finger yet) answers the set scale.
    return referenceDistance_ > 0 ? scaleAtReference_ * lastDistance_ / referenceDistance_
                                  : scaleAtReference_;
}

void PinchGestureRecognizer::setScale(double scale) {
    scaleAtReference_ = scale;
    // Rebases so that the scale now reads as set, and further change multiplies it.
    referenceDistance_ = lastDistance_;
}

void PinchGestureRecognizer::began(const Touches&) {
    if (numberOfTouches() > 2) {
        fail();
        return;
    }
    if (numberOfTouches() == 2) {
        referenceDistance_ = lastDistance_ = distance();
        scaleAtReference_ = 1;
    }
}

void PinchGestureRecognizer::moved(const Touches&) {
    // Moves are ignored until two fingers have set a reference.
    if (numberOfTouches() != 2 || referenceDistance_ <= 0) {
        return;
    }
    lastDistance_ = distance();
    if (state() == State::Possible) {
        if (std::abs(lastDistance_ - referenceDistance_) >= 2) {
            if (mayBegin()) {
                setState(State::Began);
            } else {
                fail();
            }
        }
        return;
    }
    setState(State::Changed);
}

void PinchGestureRecognizer::ended(const Touches&) {
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else {
        fail();
    }
}

void PinchGestureRecognizer::didReset() {
    scaleAtReference_ = 1;
    referenceDistance_ = lastDistance_ = 0;
}

} // namespace ui
