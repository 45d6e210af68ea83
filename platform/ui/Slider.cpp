/*
 * A horizontal slider drawn by three non-interactive subviews (track, filled part, thumb) whose
 * frames layoutSubviews derives from value_. setValue and setRange keep value_ clamped to
 * [minimum_, maximum_] and only mark layout as needed. pointForValue and valueForPoint map between
 * value and x across the travel, the width less one thumb, so the thumb never leaves the bounds.
 * touchesBegan starts a drag when enabled, and every later touch goes through follow, which
 * converts the touch to a value and sends ValueChanged only when the value actually changes.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace ui {

Slider::Slider() : Slider(Rect{0, 0, 118, 31}) {}

Slider::Slider(const Rect& frame) : Control(frame) {
    build();
}

void Slider::build() {
    track_ = std::make_shared<View>();
    track_->setBackgroundColor(Color::fromRGB255(183, 183, 183));
    // The pieces take no touches themselves, so the drag is handled by the slider's own touch
    // methods.
    track_->setUserInteractionEnabled(false);
    filled_ = std::make_shared<View>();
    filled_->setBackgroundColor(minimumTint_);
    filled_->setUserInteractionEnabled(false);
    thumb_ = std::make_shared<View>(Rect{0, 0, kThumbSize, kThumbSize});
    thumb_->setBackgroundColor(Color::white());
    thumb_->layer().setCornerRadius(kThumbSize / 2);
    thumb_->layer().setBorderWidth(0.5);
    thumb_->layer().setBorderColor(Color::black(0.2));
    thumb_->setUserInteractionEnabled(false);
    addSubview(track_);
    addSubview(filled_);
    addSubview(thumb_);
    setNeedsLayout();
}

void Slider::setValue(float value, bool) {
    // NaN or infinity leaves the current value unchanged.
    if (!std::isfinite(value))
        return;
    // std::clamp needs minimum_ <= maximum_, which setRange keeps by refusing swapped ends.
    value_ = std::clamp(value, minimum_, maximum_);
    setNeedsLayout();
}

void Slider::setRange(float minimumValue, float maximumValue) {
    if (!std::isfinite(minimumValue) || !std::isfinite(maximumValue) || minimumValue > maximumValue)
        return;
    minimum_ = minimumValue;
    maximum_ = maximumValue;
    // Re-clamps the current value into the new range, e.g. value 5 with range set to 0..2 becomes
    // 2.
    setValue(value_);
}

void Slider::setMinimumTrackTintColor(Color color) {
    minimumTint_ = color;
    filled_->setBackgroundColor(color);
}

Point Slider::pointForValue(float value) const {
    // With the default width 118 the travel is 118 - 28 = 90; narrower than a thumb gives 0.
    const double travel = std::max(0.0, bounds().width() - kThumbSize);
    // An empty range (minimum equals maximum) puts the thumb at the left end. Example: range 0..1,
    // value 0.5, width 118 gives x = 14 + 90 * 0.5 = 59.
    const double fraction = maximum_ > minimum_
                                ? (std::clamp(value, minimum_, maximum_) - minimum_) / (maximum_ - minimum_)
                                : 0.0;
    return {kThumbSize / 2 + travel * fraction, bounds().height() / 2};
}

float Slider::valueForPoint(Point point) const {
    const double travel = bounds().width() - kThumbSize;
    // No room to travel, so every point maps to the minimum.
    if (travel <= 0)
        return minimum_;
    // Inverse of pointForValue: width 118, x 59 gives (59 - 14) / 90 = 0.5; points past either end
    // clamp to 0 or 1.
    const double fraction = std::clamp((point.x - kThumbSize / 2) / travel, 0.0, 1.0);
    return static_cast<float>(minimum_ + fraction * (maximum_ - minimum_));
}

void Slider::layoutSubviews() {
    const Rect area = bounds();
    const double middle = area.height() / 2;
    const Point thumb = pointForValue(value_);
    track_->setFrame(
        {kThumbSize / 2, middle - kTrackHeight / 2, std::max(0.0, area.width() - kThumbSize), kTrackHeight});
    // The filled part runs from the track's left end to the thumb's centre.
    filled_->setFrame(
        {kThumbSize / 2, middle - kTrackHeight / 2, std::max(0.0, thumb.x - kThumbSize / 2), kTrackHeight});
    thumb_->setFrame({thumb.x - kThumbSize / 2, middle - kThumbSize / 2, kThumbSize, kThumbSize});
}

void Slider::touchesBegan(const Touches& touches) {
    Control::touchesBegan(touches);
    // A disabled slider leaves dragging_ false, so follow ignores the moves and end of this touch.
    if (!isEnabled())
        return;
    dragging_ = true;
    follow(touches);
}

void Slider::touchesMoved(const Touches& touches) {
    Control::touchesMoved(touches);
    follow(touches);
}

void Slider::touchesEnded(const Touches& touches) {
    // Applies the final position before the drag ends, and only then hands the touch to the base
    // class.
    follow(touches);
    dragging_ = false;
    Control::touchesEnded(touches);
}

void Slider::follow(const Touches& touches) {
    if (!dragging_ || touches.empty())
        return;
    const float moved = valueForPoint(touches.front()->locationInView(this));
    // A touch mapping to the same value, e.g. beyond an end that is already reached, sends
    // nothing.
    if (moved == value_)
        return;
    setValue(moved);
    sendActionsForControlEvents(ControlEventValueChanged);
}

} // namespace ui
