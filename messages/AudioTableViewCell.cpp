/*
 * Builds one chat row and keeps its parts placed as the bubble changes. The constructor places the
 * picture, name, time, bubble button and its contents on the row's side, taking x positions from
 * the screen width and from whether the row is own. The static helpers size a text bubble and the
 * row that holds it. Later, setBubbleFrame moves the time label and the unheard mark along with
 * each new bubble frame. startPlaying and stopPlaying drive the signal animation inside the
 * bubble.
 */
#include "messages/AudioTableViewCell.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr double kHeadSide = 35;
// The bubble's top and height fix the time label's line below it: 25 + 33 + 6 = 64 is the time
// label's y before any bubble grows.
constexpr double kBubbleTop = 25;
constexpr double kBubbleHeight = 33;
constexpr double kTextFont = 15;
constexpr double kTimeGap = 6;
constexpr double kTimeHeight = 16;
// The room left below the time label; only rowHeightForBubble uses it.
constexpr double kBottom = 10;

// Makes a label with the system font at that size and that text color; the caller still has to add
// it to a view.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, gfx::Color color) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(gfx::Font::systemFont(size));
    made->setTextColor(color);
    return made;
}

} // namespace

AudioTableViewCell::AudioTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier, bool own)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), own_(own) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Screen::shared().bounds().width();
    // Own rows put the picture 10 points from the right edge: on a 375-point screen, 375 − 10 − 35
    // = 330.
    const double headX = own ? width - 10 - kHeadSide : 10;
    headImage_ = std::make_shared<ui::ImageView>(ui::Rect(headX, 20, kHeadSide, kHeadSide));
    headImage_->layer().setCornerRadius(kHeadSide / 2);
    headImage_->layer().setMasksToBounds(true);
    headImage_->layer().setBorderColor(gfx::Color::white());
    headImage_->layer().setBorderWidth(1);
    // An own row's name box starts 150 points from the right and is 100 wide, so it ends 50 from
    // the edge, just left of the picture; its right alignment keeps the name against the picture.
    nameLabel_ = label({own ? width - 150 : 64, 4, 100, 18}, 12, gfx::Color::darkGray());
    nameLabel_->setTextAlignment(own ? ui::TextAlignment::Right : ui::TextAlignment::Left);
    // The time label spans the full width and is centered, so it needs no side; setBubbleFrame
    // only ever changes its y.
    timeLabel_ =
        label({0, kBubbleTop + kBubbleHeight + kTimeGap, width, kTimeHeight}, 11, ui::kSecondaryText);
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The bubble starts at the layout frame; the row's fill code resizes it per message.
    listButton_ = std::make_shared<ui::Button>(layoutBubbleFrame());
    playingImage_ = std::make_shared<ui::ImageView>(ui::Rect(0, 6, 20, 20));
    // The still picture is the third signal frame, the same one the animation ends its cycle on.
    playingImage_->setImage(gfx::Image::named(own ? "send_signal_3" : "reply_signal_3"));
    lengthLabel_ = label({0, 0, 40, 18}, 12, ui::kSecondaryText);
    // Zero lines lets the text wrap; the real frame is set for each text once it is known.
    msgLabel_ = label({0, 35, kTextWidth, 20}, kTextFont, gfx::Color::black());
    msgLabel_->setNumberOfLines(0);
    // Only received rows get the mark; on own rows iconImage_ stays null, which setBubbleFrame and
    // the accessor's users check.
    if (!own) {
        iconImage_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 8, 8));
        iconImage_->setBackgroundColor(gfx::Color::fromRGB255(230, 60, 50));
        iconImage_->layer().setCornerRadius(4);
    }
    // These go straight into the content view; the playing image and the text are children of the
    // button instead, so they move with the bubble.
    for (const auto& part :
         {std::static_pointer_cast<ui::View>(headImage_), std::static_pointer_cast<ui::View>(nameLabel_),
          std::static_pointer_cast<ui::View>(timeLabel_), std::static_pointer_cast<ui::View>(listButton_),
          std::static_pointer_cast<ui::View>(lengthLabel_)})
        contentView()->addSubview(part);
    listButton_->addSubview(playingImage_);
    listButton_->addSubview(msgLabel_);
    if (iconImage_)
        contentView()->addSubview(iconImage_);
}

ui::Size AudioTableViewCell::textBubbleSize(const std::string& text) {
    const gfx::Font font = gfx::Font::systemFont(kTextFont);
    // Worked: text 100 wide gives 130; text 10 wide gives 40, raised to 60; text measured at the
    // 200 limit gives the cap of 230.
    const double width = std::clamp(font.sizeOfText(text, kTextWidth, 0).width + 30, 60.0, kTextWidth + 30);
    // Measured again in the width it is drawn in, where it may wrap where the wider room did not.
    const double height = font.sizeOfText(text, width - kTextMargins, 0).height;
    // At least the default bubble height: one 18-point line gives 30, raised to 33; three lines of
    // 54 give 66.
    return {width, std::max(kBubbleHeight, height + 12)};
}

double AudioTableViewCell::rowHeightForBubble(double bubbleHeight) {
    // A 66-high bubble gives 25 + 66 + 6 + 16 + 10 = 123; the default 33 gives exactly 90, which
    // equals kRowHeight.
    return std::max(kRowHeight, kBubbleTop + bubbleHeight + kTimeGap + kTimeHeight + kBottom);
}

void AudioTableViewCell::setBubbleFrame(const ui::Rect& frame) {
    listButton_->setFrame(frame);
    ui::Rect time = timeLabel_->frame();
    // The time stays 6 points under the bubble, wherever the bubble ends.
    time.origin.y = frame.maxY() + kTimeGap;
    timeLabel_->setFrame(time);
    if (iconImage_)
        iconImage_->setFrame({frame.maxX() + 4, frame.y(), 8, 8});
}

ui::Rect AudioTableViewCell::layoutBubbleFrame() const {
    const double width = ui::Screen::shared().bounds().width();
    // An own bubble on a 375-point screen starts at 261 and ends at 325, 5 points short of the
    // picture at 330.
    return own_ ? ui::Rect(width - 114, kBubbleTop, 64, kBubbleHeight)
                : ui::Rect(64, kBubbleTop, 64, kBubbleHeight);
}

void AudioTableViewCell::startPlaying() {
    const std::string base = own_ ? "send_signal_" : "reply_signal_";
    playingImage_->setAnimationImages(
        {gfx::Image::named(base + "1"), gfx::Image::named(base + "2"), gfx::Image::named(base + "3")});
    playingImage_->setAnimationDuration(2.0);
    playingImage_->setAnimationRepeatCount(0);
    playingImage_->startAnimating();
}

void AudioTableViewCell::stopPlaying() {
    // The animation images stay set; the next startPlaying replaces them.
    playingImage_->stopAnimating();
}
