/*
 * Scrolls by moving its bounds origin. A pan recognizer on the view drives handlePan, which
 * computes an offset from the drag's start offset and translation and applies it through
 * setContentOffset, which tells the watchers. The offset is clamped between the inset-adjusted
 * minimum and maximum, except for the pull past the top edge. tellWatchers sends each event to the
 * delegate first, then to each live observer.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(const Rect& frame) : View(frame), pan_(std::make_shared<PanGestureRecognizer>()) {
    // The content moves under the bounds: what lies outside them is not shown, as on a phone.
    setClipsToBounds(true);
    // The 10-point threshold keeps taps and small jitters on the content from scrolling.
    pan_->setMinimumMovement(10);
    pan_->addAction([this](GestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() = default;

bool ScrollView::isScrollEnabled() const {
    // Turning scrolling on or off is the recognizer's enabled flag.
    return pan_->isEnabled();
}

void ScrollView::setScrollEnabled(bool enabled) {
    pan_->setEnabled(enabled);
}

Point ScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const {
    const Point least = minimumContentOffset();
    // Content 1000 high with a bottom inset of 50 in bounds 568 high gives a maximum y of 482.
    // Content shorter than the bounds gives the minimum, so it cannot scroll.
    return {std::max(least.x, contentSize_.width + contentInset_.right - bounds().width()),
            std::max(least.y, contentSize_.height + contentInset_.bottom - bounds().height())};
}

void ScrollView::addScrollObserver(std::weak_ptr<ScrollViewDelegate> observer) {
    observers_.push_back(std::move(observer));
}

template <class Event> void ScrollView::tellWatchers(const Event& event) {
    if (ScrollViewDelegate* watcher = scrollDelegate()) {
        event(*watcher);
    }
    // Expired observers are dropped before each event. The copy keeps the loop valid if a callback
    // adds observers.
    std::erase_if(observers_, [](const std::weak_ptr<ScrollViewDelegate>& observer) { return observer.expired(); });
    const auto observers = observers_;
    for (const auto& observer : observers) {
        if (const auto alive = observer.lock()) {
            event(*alive);
        }
    }
}

void ScrollView::setContentOffset(Point offset, bool) {
    // The same offset changes nothing and sends no event.
    if (offset == contentOffset()) {
        return;
    }
    setBounds({offset, bounds().size});
    tellWatchers([this](ScrollViewDelegate& watcher) { watcher.scrollViewDidScroll(*this); });
}

void ScrollView::handlePan() {
    // Keeps the view alive while the watchers run.
    const auto keep = shared_from_this();
    switch (pan_->state()) {
    case GestureRecognizer::State::Began:
        dragging_ = true;
        dragStartOffset_ = contentOffset();
        tellWatchers([this](ScrollViewDelegate& watcher) { watcher.scrollViewWillBeginDragging(*this); });
        // Began also applies its first movement.
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        // The translation is taken in the superview's coordinates because this view's own
        // coordinates shift as its bounds origin moves.
        const Point moved = pan_->translationInView(superviewPointer());
        const Point least = minimumContentOffset();
        const Point most = maximumContentOffset();
        // x follows the drag only when the content is wider than the bounds; y always does.
        const bool horizontal = contentSize_.width > bounds().width();
        Point offset = dragStartOffset_;
        if (horizontal) {
            offset.x = std::clamp(dragStartOffset_.x - moved.x, least.x, most.x);
        }
        const double wanted = dragStartOffset_.y - moved.y;
        offset.y = std::clamp(wanted, least.y, most.y);
        if (wanted < least.y && bounces_ && alwaysBounceVertical_) {
            // With least.y 0, a drag down of 80 wants -80, and the offset becomes -40.
            offset.y = least.y - (least.y - wanted) / 2; // pulled past the top edge
        }
        setContentOffset(offset);
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        dragging_ = false;
        const Point speed = pan_->velocityInView(superviewPointer());
        // A cancelled drag never counts as a flick.
        const bool flick =
            pan_->state() == GestureRecognizer::State::Ended && std::hypot(speed.x, speed.y) >= kFlickSpeed;
        tellWatchers([this, flick](ScrollViewDelegate& watcher) { watcher.scrollViewDidEndDragging(*this, flick); });
        const Point least = minimumContentOffset();
        // Only y is restored, and only when it lies above the top edge.
        if (contentOffset().y < least.y) {
            setContentOffset({contentOffset().x, least.y});
        }
        if (flick) {
            // There is no deceleration, so its end is reported straight after the drag's end.
            tellWatchers([this](ScrollViewDelegate& watcher) { watcher.scrollViewDidEndDecelerating(*this); });
        }
        break;
    }
    default:
        break;
    }
}

} // namespace ui
