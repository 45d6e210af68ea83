/*
 * Lays out a friend row. A 44-point picture is centred vertically at the left, and two text lines
 * start 68 points in and end 10 points before the right edge.
 */
#include "settings/FriendListTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
constexpr double kHeadSide = 44;
constexpr double kGap = 6;
} // namespace

FriendListTableViewCell::FriendListTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      headImage_(std::make_shared<ui::ImageView>(gfx::Image::named("book_watch"))),
      nameLabel_(std::make_shared<ui::Label>()), phoneLabel_(std::make_shared<ui::Label>()),
      phoneShortLabel_(std::make_shared<ui::Label>()) {
    headImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    nameLabel_->setFont(ui::Font::systemFont(15));
    phoneLabel_->setFont(ui::Font::systemFont(13));
    phoneLabel_->setTextColor(gfx::Color::darkGray());
    phoneShortLabel_->setFont(ui::Font::systemFont(13));
    phoneShortLabel_->setTextColor(gfx::Color::darkGray());
    contentView()->addSubview(headImage_);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(phoneLabel_);
    contentView()->addSubview(phoneShortLabel_);
}

void FriendListTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // In a 60-point row, the picture spans y 8 to 52.
    headImage_->setFrame({12, (bounds.height() - kHeadSide) / 2, kHeadSide, kHeadSide});
    const double x = 68;
    // For example, a 320-wide content view leaves 320 - 68 - 10 = 242 points for text.
    const double width = bounds.width() - x - 10;
    // The short number ends the first line; the friend's name has the whole second one.
    const double shortWidth = std::min(width, phoneShortLabel_->sizeThatFits({0, 0}).width);
    // The short number is right-aligned at its natural width, capped to the whole line.
    phoneShortLabel_->setFrame({x + width - shortWidth, 8, shortWidth, 20});
    // The label on the first line takes what remains less a 6-point gap, clamped at zero when the
    // short number fills the line.
    nameLabel_->setFrame({x, 8, std::max(0.0, width - shortWidth - kGap), 20});
    phoneLabel_->setFrame({x, 32, width, 18});
}
