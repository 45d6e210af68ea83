/*
 * Lays out a title-and-value row. The title gets a fixed 110-point column at the left, and the
 * grey, right-aligned value label fills the rest; both span the full row height.
 */
#include "account/BabyLineTableViewCell.h"

#include "platform/ui/Label.h"

namespace {

constexpr double kTitleWidth = 110;

} // namespace

BabyLineTableViewCell::BabyLineTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier), title_(std::make_shared<ui::Label>()),
      listLabel_(std::make_shared<ui::Label>()) {
    title_->setFont(ui::Font::systemFont(15));
    listLabel_->setFont(ui::Font::systemFont(14));
    listLabel_->setTextColor(gfx::Color::darkGray());
    listLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(title_);
    contentView()->addSubview(listLabel_);
}

void BabyLineTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    title_->setFrame({15, 0, kTitleWidth, bounds.height()});
    // On a 320-wide row the value starts at 15 + 110 + 5 = 130 and is 320 - 130 - 15 = 175 points
    // wide.
    const double valueX = 15 + kTitleWidth + 5;
    listLabel_->setFrame({valueX, 0, bounds.width() - valueX - 15, bounds.height()});
}
