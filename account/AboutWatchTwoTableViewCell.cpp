/*
 * Creates the title and value labels of a watch-information row and places them side by side at
 * the full content height.
 */
#include "account/AboutWatchTwoTableViewCell.h"

#include "platform/ui/Label.h"

AboutWatchTwoTableViewCell::AboutWatchTwoTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), title_(std::make_shared<ui::Label>()),
      listLabel_(std::make_shared<ui::Label>()) {
    title_->setFont(ui::Font::systemFont(14));
    listLabel_->setFont(ui::Font::systemFont(13));
    listLabel_->setTextColor(gfx::Color::darkGray());
    listLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(title_);
    contentView()->addSubview(listLabel_);
}

void AboutWatchTwoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    title_->setFrame({15, 0, 110, bounds.height()});
    // The title takes a fixed 110 points after a 15-point inset, and the value starts at 125 and
    // leaves 15 on the right, so a 320-wide content view gives it 180 points, right-aligned.
    listLabel_->setFrame({125, 0, bounds.width() - 140, bounds.height()});
}
