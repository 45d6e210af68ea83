/*
 * Builds the replay marker's view as a fixed 100×120 box, moved by a centre offset so that the
 * watch picture sits on the coordinate. The box holds a bubble image with three centred labels for
 * name, positioning type and time, and the watch picture below it. bubbleAt repeats the same
 * geometry without a view, so the screen can test where the bubble will fall before the marker is
 * drawn.
 */
#include "location/HistoryAnntaionView.h"

#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> bubbleLabel(const ui::Rect& frame, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(13));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

constexpr ui::Size kSize{100, 120};
constexpr ui::Point kCenterOffset{-23, -52};
constexpr ui::Rect kBubble{20, -5, 100, 91};

} // namespace

// The view's origin is the anchor, plus the centre offset, minus half the size. For example, an
// anchor of (200, 300) gives an origin of (127, 188), so the bubble lies at (147, 183), 100 by 91.
ui::Rect HistoryAnntaionView::bubbleAt(ui::Point anchor) {
    const ui::Point origin{anchor.x + kCenterOffset.x - kSize.width / 2,
                           anchor.y + kCenterOffset.y - kSize.height / 2};
    return kBubble.offsetBy(origin.x, origin.y);
}

void HistoryAnntaionView::createUIWithNameAndTypeAndTime(const std::string& name, const std::string& type,
                                                         const std::string& time) {
    setCanShowCallout(false);
    // Size and centre offset must match kSize and kCenterOffset, which bubbleAt relies on.
    setBounds(ui::Rect{{0, 0}, kSize});
    setCenterOffset(kCenterOffset);
    auto bubble = std::make_shared<ui::ImageView>(kBubble);
    bubble->setImage(gfx::Image::named("bg_infoWindow"));
    addSubview(bubble);
    nameLabel_ = bubbleLabel({20, 0, 100, 20}, name);
    typeLabel_ = bubbleLabel({20, 13, 100, 20}, type);
    // The time label is 50 points tall with unlimited lines, so a long time text wraps inside the
    // bubble instead of being cut.
    timeLabel_ = bubbleLabel({20, 21, 100, 50}, time);
    timeLabel_->setNumberOfLines(0);
    addSubview(nameLabel_);
    addSubview(typeLabel_);
    addSubview(timeLabel_);
    auto watch = std::make_shared<ui::ImageView>(ui::Rect{60, 76, 24, 35});
    watch->setImage(gfx::Image::named("location_watch"));
    addSubview(watch);
}
