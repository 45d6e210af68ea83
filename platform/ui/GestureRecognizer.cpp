/*
 * Holds the base of every recogniser. The window feeds in touch phases; the base records the touch
 * list and passes each phase to the subclass hooks only while the state is not Failed, Ended or
 * Cancelled. Subclasses move the state through setState, which runs the actions for every state
 * except Failed and Possible. They ask the delegate through mayBegin, and reset returns the
 * recogniser to Possible with no touches.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling a gesture in progress makes its actions hear Cancelled; a Possible one stays as it
    // is.
    if (!enabled && (state_ == State::Began || state_ == State::Changed)) {
        setState(State::Cancelled);
    }
}

Point GestureRecognizer::locationInView(const View* view) const {
    if (touches_.empty()) {
        return {};
    }
    Point sum;
    for (const auto& touch : touches_) {
        const Point p = touch->locationInView(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    // For example, touches at (0,0) and (10,20) give (5,10).
    return {sum.x / touches_.size(), sum.y / touches_.size()};
}

void GestureRecognizer::touchesBegan(const Touches& touches) {
    for (const auto& touch : touches) {
        // A touch that is already held is not added twice.
        if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) {
            touches_.push_back(touch);
        }
    }
    // After Failed, Ended or Cancelled, touches are still recorded but the hooks are skipped until
    // reset.
    if (state_ != State::Failed && state_ != State::Ended && state_ != State::Cancelled) {
        began(touches);
    }
}

void GestureRecognizer::touchesMoved(const Touches& touches) {
    if (state_ != State::Failed && state_ != State::Ended && state_ != State::Cancelled) {
        moved(touches);
    }
}

void GestureRecognizer::touchesEnded(const Touches& touches) {
    if (state_ != State::Failed && state_ != State::Ended && state_ != State::Cancelled) {
        ended(touches);
    }
    // Touches are removed after the hook, so ended() can still see them in touches() and
    // locationInView.
    for (const auto& touch : touches) {
        std::erase(touches_, touch);
    }
}

void GestureRecognizer::touchesCancelled(const Touches& touches) {
    if (state_ != State::Failed && state_ != State::Ended && state_ != State::Cancelled) {
        cancelled(touches);
    }
    for (const auto& touch : touches) {
        std::erase(touches_, touch);
    }
}

void GestureRecognizer::cancelled(const Touches&) {
    // By default a gesture that has begun reports Cancelled to its actions, and one that never
    // began fails without telling them.
    if (state_ == State::Began || state_ == State::Changed) {
        setState(State::Cancelled);
    } else {
        // The state is set directly rather than through setState, so no action runs.
        state_ = State::Failed;
    }
}

void GestureRecognizer::reset() {
    touches_.clear();
    state_ = State::Possible;
    didReset();
}

void GestureRecognizer::fail() {
    // Only a Possible recogniser fails; one that has begun or ended keeps its state.
    if (state_ == State::Possible) {
        state_ = State::Failed;
    }
}

bool GestureRecognizer::mayBegin() {
    auto watcher = delegate_.lock();
    // With no delegate, or one that has expired, the gesture may begin.
    return !watcher || watcher->gestureRecognizerShouldBegin(*this);
}

void GestureRecognizer::setState(State state) {
    state_ = state;
    if (state == State::Failed || state == State::Possible) {
        return;
    }
    // Holds the recogniser alive and runs the actions from a copy, so actions may release it or
    // change the list.
    const auto keep = shared_from_this();
    const std::vector<Action> actions = actions_;
    for (const Action& action : actions) {
        action(*this);
    }
}

} // namespace ui
