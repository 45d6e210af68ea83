/*
 * Implements the window. It installs the root controller's view as its bottom subview and, once
 * shown, drives that controller's appearance. It folds layout requests into one posted run-loop
 * task and routes touches. Each finger's touch is hit-tested and given first to the enabled
 * recognisers of the hit view and its ancestors, then to the view unless arbitration cancelled it.
 * Recognisers met while any finger is down form one sequence: the first that recognises fails
 * those it excludes, and the sequence is reset when the last finger lifts. Tap counts carry over
 * between touches close in time and place.
 */
#include "platform/ui/Window.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/MediaTime.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A touch continues a multi-tap when it begins within these limits of the previous end. Ended at
// (100,100) at t=1.0, began at (110,110) at t=1.2: about 14.1 apart after 0.2, so the count is the
// last one plus 1.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 20;

// Either delegate may allow the pair; with no delegates the two exclude each other.
bool simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
    auto da = a.delegate();
    auto db = b.delegate();
    return (da && da->gestureRecognizerShouldRecognizeSimultaneously(a, b)) ||
           (db && db->gestureRecognizerShouldRecognizeSimultaneously(b, a));
}
} // namespace

Window::Window(const Rect& frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (root_ == controller) {
        return;
    }
    // Events go out only if the window has been shown. The view is removed between begin and end,
    // so viewDidDisappear follows its removal.
    if (auto old = root_) {
        if (shown_) {
            old->beginAppearanceTransition(false, false);
        }
        old->view()->removeFromSuperview();
        if (shown_) {
            old->endAppearanceTransition();
        }
    }
    root_ = std::move(controller);
    if (root_) {
        const View::Ptr& rootView = root_->view();
        rootView->setFrame(bounds());
        rootView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // Index 0 keeps the root view beneath views added later, such as presented controllers'
        // views.
        insertSubviewAt(rootView, 0);
        if (shown_) {
            root_->beginAppearanceTransition(true, false);
            root_->endAppearanceTransition();
        }
    }
}

void Window::makeKeyAndVisible() {
    Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
    setHidden(false);
    // Only the first call sends appearance; after that, setRootViewController sends it itself
    // because shown_ is set.
    if (!shown_) {
        shown_ = true;
        if (root_) {
            root_->beginAppearanceTransition(true, false);
            root_->endAppearanceTransition();
        }
    }
}

bool Window::isKeyWindow() const {
    return Application::shared().keyWindow().get() == this;
}

void Window::scheduleLayout() {
    // The flag folds repeated requests into one task. It is cleared before layout runs, so a
    // request made during layout schedules a new turn.
    if (layoutScheduled_) {
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    // A window not yet owned by a shared_ptr has an expired weak pointer and schedules nothing.
    if (weak.expired()) {
        return;
    }
    layoutScheduled_ = true;
    // The task holds only a weak pointer, so a window destroyed first is skipped.
    core::RunLoop::current().post([weak] {
        if (auto self = std::static_pointer_cast<Window>(weak.lock())) {
            self->layoutScheduled_ = false;
            self->layoutIfNeeded();
        }
    });
}

std::vector<std::shared_ptr<GestureRecognizer>> Window::recognizersFor(const std::shared_ptr<View>& hit,
                                                                       const Touch& touch) {
    std::vector<std::shared_ptr<GestureRecognizer>> found;
    // A control keeps its own taps: a tap recogniser of an ancestor does not take them.
    const bool hitIsControl = dynamic_cast<Control*>(hit.get()) != nullptr;
    // Walking from the hit view upward puts nearer recognisers first, the order in which they get
    // touches and in which arbitrate looks for a winner.
    for (View::Ptr view = hit; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (!recognizer->isEnabled()) {
                continue;
            }
            if (hitIsControl && view != hit && dynamic_cast<TapGestureRecognizer*>(recognizer.get())) {
                continue;
            }
            auto watcher = recognizer->delegate();
            if (watcher && !watcher->gestureRecognizerShouldReceiveTouch(*recognizer, touch)) {
                continue;
            }
            found.push_back(recognizer);
        }
    }
    return found;
}

bool Window::arbitrate(ActiveTouch& active) {
    std::shared_ptr<GestureRecognizer> winner;
    for (const auto& recognizer : active.recognizers) {
        if (recognizer->hasRecognized()) {
            winner = recognizer;
            break;
        }
    }
    if (!winner) {
        return active.viewCancelled;
    }
    // Fails still-possible recognisers of the whole sequence, not only of this finger, unless a
    // delegate allows both.
    for (const auto& recognizer : sequenceRecognizers_) {
        if (recognizer != winner && recognizer->state() == GestureRecognizer::State::Possible &&
            !simultaneous(*winner, *recognizer)) {
            recognizer->fail();
        }
    }
    if (winner->cancelsTouchesInView()) {
        // Cancels the view touch of each finger the winner tracks and of this finger;
        // viewCancelled keeps any view from getting a second cancel.
        for (auto& [finger, other] : active_) {
            const bool tracked = std::find(winner->touches().begin(), winner->touches().end(), other.touch) !=
                                 winner->touches().end();
            if ((tracked || &other == &active) && !other.viewCancelled) {
                other.viewCancelled = true;
                other.touch->view()->touchesCancelled({other.touch});
            }
        }
        if (!active.viewCancelled) {
            active.viewCancelled = true;
            active.touch->view()->touchesCancelled({active.touch});
        }
    }
    return active.viewCancelled;
}

void Window::beginTouch(int finger, Point location) {
    // A finger number still down is cancelled first, so a missing end leaves no stale entry.
    if (active_.count(finger)) {
        cancelTouch(finger);
    }
    // Keeps the window alive while recognisers and views run their callbacks.
    const auto keep = shared_from_this();
    View* hitRaw = hitTest(location);
    // A touch that hits no view gets no entry, so later move and end calls for that finger are
    // ignored.
    if (!hitRaw) {
        return;
    }
    const double now = currentMediaTime();
    const bool again =
        now - lastTapTime_ <= kMultiTapInterval &&
        std::hypot(location.x - lastTapLocation_.x, location.y - lastTapLocation_.y) <= kMultiTapDistance;
    auto touch =
        std::make_shared<Touch>(hitRaw->shared_from_this(), location, now, again ? lastTapCount_ + 1 : 1);
    ActiveTouch& active = active_[finger];
    active.touch = touch;
    active.recognizers = recognizersFor(touch->view(), *touch);
    // Each recogniser joins the sequence once, even when several fingers reach it.
    for (const auto& recognizer : active.recognizers) {
        if (std::find(sequenceRecognizers_.begin(), sequenceRecognizers_.end(), recognizer) ==
            sequenceRecognizers_.end()) {
            sequenceRecognizers_.push_back(recognizer);
        }
    }
    // Loops over a copy of the list, so a change to this finger's entry during a callback does not
    // disturb the loop.
    for (const auto& recognizer : std::vector(active.recognizers)) {
        recognizer->touchesBegan({touch});
    }
    // The view sees the began only if no recogniser that cancels touches in view has already
    // recognised.
    if (!arbitrate(active)) {
        touch->view()->touchesBegan({touch});
    }
}

void Window::moveTouch(int finger, Point location) {
    auto found = active_.find(finger);
    if (found == active_.end()) {
        return;
    }
    const auto keep = shared_from_this();
    ActiveTouch& active = found->second;
    active.touch->update(Touch::Phase::Moved, location, currentMediaTime());
    for (const auto& recognizer : std::vector(active.recognizers)) {
        recognizer->touchesMoved({active.touch});
    }
    if (!arbitrate(active)) {
        active.touch->view()->touchesMoved({active.touch});
    }
}

void Window::endTouch(int finger, Point location) {
    auto found = active_.find(finger);
    if (found == active_.end()) {
        return;
    }
    const auto keep = shared_from_this();
    // A copy, since the entry is erased below while its touch and recognisers are still needed.
    ActiveTouch active = found->second;
    active.touch->update(Touch::Phase::Ended, location, currentMediaTime());
    for (const auto& recognizer : std::vector(active.recognizers)) {
        recognizer->touchesEnded({active.touch});
    }
    // Arbitrates on the map entry itself, so viewCancelled flags set for other fingers are kept.
    const bool cancelled = arbitrate(found->second);
    active_.erase(finger);
    if (!cancelled) {
        active.touch->view()->touchesEnded({active.touch});
    }
    // This end becomes the reference for the next multi-tap, whether or not the view saw it.
    lastTapTime_ = active.touch->timestamp();
    lastTapLocation_ = location;
    lastTapCount_ = active.touch->tapCount();
    finishSequenceIfDone();
}

void Window::cancelTouch(int finger) {
    auto found = active_.find(finger);
    if (found == active_.end()) {
        return;
    }
    const auto keep = shared_from_this();
    ActiveTouch active = found->second;
    // Erased before any callback, so a nested cancel for the same finger finds nothing and
    // returns.
    active_.erase(found);
    // A cancelled touch keeps its last location.
    active.touch->update(Touch::Phase::Cancelled, active.touch->windowLocation(), currentMediaTime());
    for (const auto& recognizer : active.recognizers) {
        recognizer->touchesCancelled({active.touch});
    }
    if (!active.viewCancelled) {
        active.touch->view()->touchesCancelled({active.touch});
    }
    finishSequenceIfDone();
}

void Window::finishSequenceIfDone() {
    if (!active_.empty()) {
        return;
    }
    // Runs only after the last finger lifts. Recognisers that recognised, failed or ended are
    // reset, those still Possible are left as they are, and the next touch starts a new sequence.
    for (const auto& recognizer : sequenceRecognizers_) {
        if (recognizer->state() != GestureRecognizer::State::Possible) {
            recognizer->reset();
        }
    }
    sequenceRecognizers_.clear();
}

} // namespace ui
