/*
 * Shows progress as a non-interactive fill subview, sized to a fraction of the bounds, over a
 * background in the track colour. placeFill is the one place that sizes the fill; it runs on each
 * change and each layout.
 */
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

namespace ui {

ProgressView::ProgressView() : ProgressView(Rect{0, 0, 150, kHeight}) {}

ProgressView::ProgressView(const Rect& frame) : View(frame) {
    setBackgroundColor(trackTint_);
    fill_ = std::make_shared<View>();
    fill_->setBackgroundColor(progressTint_);
    fill_->setUserInteractionEnabled(false);
    addSubview(fill_);
    placeFill();
}

void ProgressView::setProgress(float progress, bool animated) {
    // NaN or infinity returns before anything changes, so lastAnimated_ still describes the last
    // change that took effect.
    if (!std::isfinite(progress))
        return;
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    lastAnimated_ = animated;
    if (animated)
        View::animate(kAnimationDuration, [this] { placeFill(); });
    else
        placeFill();
}

void ProgressView::setProgressTintColor(Color color) {
    progressTint_ = color;
    fill_->setBackgroundColor(color);
}

void ProgressView::setTrackTintColor(Color color) {
    trackTint_ = color;
    setBackgroundColor(color);
}

void ProgressView::layoutSubviews() {
    placeFill();
}

void ProgressView::placeFill() {
    const Rect area = bounds();
    // A width of 150 at progress 0.4 gives a fill 60 points wide, at full height.
    fill_->setFrame({0, 0, area.width() * progress_, area.height()});
}

} // namespace ui
