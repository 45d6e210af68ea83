/*
 * Builds a status box across the middle of the screen: a background image, a 60-point icon at the
 * top and the title below it. The icon's image set is chosen from the leading number of `type`. A
 * title wider than the box wraps, and the box may grow to fit it. Static helpers add a box to a
 * view, find the last one and remove it.
 */
#include "widgets/StatusHUDView.h"

#include "platform/core/Text.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kFrames = 8;
constexpr double kTitleTop = 80;
constexpr double kTitleHeight = 30;
constexpr double kWrappedTitleTop = 74;
constexpr double kWrapInset = 12;

// The picture name stem of the icon of a type: "1" progress, "2" rotating, others none.
std::string iconStem(const std::string& type) {
    // Only the leading number counts, so a type such as "2x" still selects the rotating icon;
    // other numbers, or none, give no image.
    switch (core::leadingInteger(type)) {
    case 1:
        return "progress_";
    case 2:
        return "rotating_";
    default:
        return "";
    }
}

} // namespace

StatusHUDView::StatusHUDView(const std::string& title, const std::string& type) {
    const ui::Rect screen = ui::Screen::shared().bounds();
    // Sizes against the whole screen, not the view the box is added to.
    const double width = screen.width() - 2 * kSideMargin;

    auto label = std::make_shared<ui::Label>(ui::Rect{0, kTitleTop, width, kTitleHeight});
    label->setText(title);
    label->setFont(ui::Font::systemFont(16));
    label->setTextColor(ui::Color::fromRGB255(61, 180, 188));
    label->setTextAlignment(ui::TextAlignment::Center);
    double height = kHeight;
    // A title longer than the box is wide wraps beneath the icon, the box growing if it must.
    if (label->sizeThatFits({0, 0}).width > width) {
        const double wrapWidth = width - 2 * kWrapInset;
        label->setNumberOfLines(0);
        const double textHeight = label->sizeThatFits({wrapWidth, 0}).height;
        label->setFrame({kWrapInset, kWrappedTitleTop, wrapWidth, textHeight});
        // On a 320-point screen the box is 260 wide and wraps at 236. A 60-point text block gives
        // 74 + 60 + 6 = 140, so the box grows past 120.
        height = std::max(kHeight, kWrappedTitleTop + textHeight + kWrapInset / 2);
    }
    setBounds({0, 0, width, height});
    // The box is centred on screen coordinates, which match its parent only when the parent fills
    // the screen.
    setCenter({screen.width() / 2, screen.height() / 2});

    auto background = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, height});
    background->setImage(gfx::Image::named("hud_bg_image"));
    addSubview(background);

    auto icon = std::make_shared<ui::ImageView>(ui::Rect{width / 2 - 30, 10, 60, 60});
    if (const std::string stem = iconStem(type); !stem.empty()) {
        icon->setImage(gfx::Image::named(stem + "1"));
        // Below version 8 the icon stays on its first frame.
        if (ui::Device::shared().systemVersionNumber() >= 8.0) {
            std::vector<ui::ImagePtr> frames;
            for (int i = 1; i <= kFrames; ++i) {
                // Frames that fail to load are skipped, so the cycle may have fewer than eight
                // frames.
                if (auto frame = gfx::Image::named(stem + std::to_string(i))) {
                    frames.push_back(frame);
                }
            }
            icon->setAnimationImages(std::move(frames));
            icon->setAnimationDuration(kIconCycle);
            icon->setAnimationRepeatCount(0);
            icon->startAnimating();
        }
    }
    addSubview(icon);
    addSubview(label);
}

std::shared_ptr<StatusHUDView> StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(
    const std::shared_ptr<ui::View>& view, const std::string& title, float, const std::string& type, bool) {
    auto box = std::make_shared<StatusHUDView>(title, type);
    if (view) {
        view->addSubview(box);
    }
    return box;
}

std::shared_ptr<StatusHUDView> StatusHUDView::HUDForView(const ui::View& view) {
    const auto& subviews = view.subviews();
    // Searching from the end finds the most recently added box.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto box = std::dynamic_pointer_cast<StatusHUDView>(*it)) {
            return box;
        }
    }
    return nullptr;
}

bool StatusHUDView::hideFromViewAnimated(const ui::View& view, bool) {
    auto box = HUDForView(view);
    if (!box) {
        return false;
    }
    // Only that one box goes; any earlier boxes stay.
    box->removeFromSuperview();
    return true;
}
