/*
 * Draws a pulsing busy indicator. Starting it adds two circles, each running an endless scale
 * animation from zero to full size and back. The second circle's animation begins one `delay_`
 * later than the first. Stopping it removes every subview and hides the view. `animating_` makes
 * repeated starts or stops do nothing.
 */
#include "widgets/PulseSpinnerView.h"

#include "platform/ui/MediaTime.h"

PulseSpinnerView::PulseSpinnerView() : PulseSpinnerView(ui::Rect{}) {}

PulseSpinnerView::PulseSpinnerView(const ui::Rect& frame) : View(frame) {
    setupDefaults();
}

void PulseSpinnerView::setupDefaults() {
    bounceColor_ = ui::Color{130.0 / 255.0, 0, 1.0, 0.6};
    delay_ = kDefaultDelay;
    duration_ = kDefaultDuration;
    animating_ = false;
    // Besides storing it, this resizes the frame to 40 × 40 at the default radius.
    setRadius(kDefaultRadius);
}

void PulseSpinnerView::setRadius(double radius) {
    radius_ = radius;
    setFrame({frame().origin, {2 * radius, 2 * radius}});
}

std::shared_ptr<ui::View> PulseSpinnerView::makeCircle(int index) const {
    auto circle = std::make_shared<ui::View>(ui::Rect{0, 0, 2 * radius_, 2 * radius_});
    circle->setBackgroundColor(bounceColor_);
    circle->layer().setCornerRadius(radius_);
    // The circle starts at scale zero, so nothing shows before its animation begins.
    circle->setTransform(ui::AffineTransform::scale(0, 0));
    ui::BasicAnimation pulse;
    pulse.keyPath = "transform.scale";
    pulse.fromValue = 0.0;
    pulse.toValue = 1.0;
    pulse.autoreverses = true;
    pulse.duration = duration_;
    // Offsets each circle by index · delay: with the defaults, the second circle starts 1 s after
    // the first. One grow-and-shrink takes 2 · duration, because the animation autoreverses.
    pulse.beginTime = ui::currentMediaTime() + index * delay_;
    pulse.repeatCount = ui::BasicAnimation::kRepeatForever;
    pulse.removedOnCompletion = false;
    pulse.timingFunction = ui::TimingFunction::EaseInEaseOut;
    circle->layer().addAnimation(pulse, "scale");
    return circle;
}

void PulseSpinnerView::startAnimating() {
    if (animating_) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        addSubview(makeCircle(i));
    }
    setHidden(false);
    animating_ = true;
}

void PulseSpinnerView::stopAnimating() {
    if (!animating_) {
        return;
    }
    // Iterates over a copy, since each removal changes the subview list.
    for (const auto& circle : std::vector(subviews())) {
        circle->removeFromSuperview();
    }
    setHidden(true);
    animating_ = false;
}
