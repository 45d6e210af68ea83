#include "platform/ui/ScrollView.h"

#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

namespace ui {

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(const Rect& frame) : View(frame), pan_(std::make_shared<PanGestureRecognizer>()) {
    pan_->setMinimumMovement(10);
    pan_->addAction([this](GestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() = default;

bool ScrollView::isScrollEnabled() const {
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
    return {std::max(least.x, contentSize_.width + contentInset_.right - bounds().width()),
            std::max(least.y, contentSize_.height + contentInset_.bottom - bounds().height())};
}

void ScrollView::setContentOffset(Point offset, bool) {
    if (offset == contentOffset()) {
        return;
    }
    setBounds({offset, bounds().size});
    if (ScrollViewDelegate* watcher = scrollDelegate()) {
        watcher->scrollViewDidScroll(*this);
    }
}

void ScrollView::handlePan() {
    const auto keep = shared_from_this();
    switch (pan_->state()) {
    case GestureRecognizer::State::Began:
        dragging_ = true;
        dragStartOffset_ = contentOffset();
        if (ScrollViewDelegate* watcher = scrollDelegate()) {
            watcher->scrollViewWillBeginDragging(*this);
        }
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        const Point moved = pan_->translationInView(superviewPointer());
        const Point least = minimumContentOffset();
        const Point most = maximumContentOffset();
        const bool horizontal = contentSize_.width > bounds().width();
        Point offset = dragStartOffset_;
        if (horizontal) {
            offset.x = std::clamp(dragStartOffset_.x - moved.x, least.x, most.x);
        }
        offset.y = std::clamp(dragStartOffset_.y - moved.y, least.y, most.y);
        setContentOffset(offset);
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        dragging_ = false;
        const Point speed = pan_->velocityInView(superviewPointer());
        const bool flick =
            pan_->state() == GestureRecognizer::State::Ended && std::hypot(speed.x, speed.y) >= kFlickSpeed;
        if (ScrollViewDelegate* watcher = scrollDelegate()) {
            watcher->scrollViewDidEndDragging(*this, flick);
            if (flick) {
                watcher->scrollViewDidEndDecelerating(*this);
            }
        }
        break;
    }
    default:
        break;
    }
}

} // namespace ui
