/*
 * Builds the loading overlay, a full-size view holding a centred dark box with a turning ring and
 * a title. showInView sizes a new overlay to the view's bounds, adds it on top of the view's
 * subviews and lays it out at once. overlayForView finds the topmost overlay among a view's direct
 * subviews, and hideFromView removes that one. showInView returns the overlay even when given no
 * view, without adding it anywhere.
 */
#include "platform/ui/kit/LoadingOverlay.h"

#include "platform/ui/Label.h"
#include "platform/ui/MainThread.h"

namespace ui::kit {

LoadingOverlay::LoadingOverlay(const std::string& title)
    : box_(std::make_shared<View>()), circle_(std::make_shared<View>()),
      titleLabel_(std::make_shared<Label>()) {
    // Flexible width and height keep the overlay covering its superview when that superview is
    // resized.
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    box_->setBackgroundColor(Color::black(0.7));
    box_->layer().setCornerRadius(10);
    box_->setClipsToBounds(true);
    // A radius of 18 is half the ring's 36-point side, so the bordered view draws as a circle; the
    // endless turn below makes it the spinner.
    circle_->layer().setCornerRadius(18);
    circle_->layer().setBorderWidth(3);
    circle_->layer().setBorderColor(Color::white());
    circle_->layer().addAnimation(BasicAnimation::endlessTurn(), "rotation");
    titleLabel_->setText(title);
    titleLabel_->setFont(Font::systemFont(14));
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setTextAlignment(TextAlignment::Center);
    box_->addSubview(circle_);
    box_->addSubview(titleLabel_);
    addSubview(box_);
}

const std::string& LoadingOverlay::title() const {
    return titleLabel_->text();
}

void LoadingOverlay::layoutSubviews() {
    const Rect area = bounds();
    // Centres the box: in 320 by 480 bounds it lands at (110, 190), 100 points square.
    box_->setFrame({(area.width() - kBoxSize) / 2, (area.height() - kBoxSize) / 2, kBoxSize, kBoxSize});
    circle_->setFrame({(kBoxSize - 36) / 2, 18, 36, 36});
    titleLabel_->setFrame({4, 64, kBoxSize - 8, 24});
}

std::shared_ptr<LoadingOverlay> LoadingOverlay::showInView(const std::shared_ptr<View>& view,
                                                           const std::string& title) {
    assertMainThread();
    auto overlay = std::make_shared<LoadingOverlay>(title);
    if (view) {
        overlay->setFrame(view->bounds());
        view->addSubview(overlay);
        // Laid out now so the box is placed as soon as the overlay appears.
        overlay->layoutSubviews();
    }
    return overlay;
}

std::shared_ptr<LoadingOverlay> LoadingOverlay::overlayForView(const View& view) {
    const auto& subviews = view.subviews();
    // Searching from the back finds the most recently added overlay when several are stacked.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto overlay = std::dynamic_pointer_cast<LoadingOverlay>(*it)) {
            return overlay;
        }
    }
    return nullptr;
}

bool LoadingOverlay::hideFromView(const View& view) {
    auto overlay = overlayForView(view);
    if (!overlay) {
        return false;
    }
    // Only the topmost overlay goes, so stacked overlays need one call each.
    overlay->removeFromSuperview();
    return true;
}

} // namespace ui::kit
