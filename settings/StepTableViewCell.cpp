/*
 * Builds a row of two 16-point labels: the title fills the left half and a right-aligned green
 * value fills the right half. Both are re-laid out from the content view's bounds on each layout
 * pass.
 */
#include "settings/StepTableViewCell.h"

#include "platform/ui/Label.h"

StepTableViewCell::StepTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      title_(std::make_shared<ui::Label>()), listLabel_(std::make_shared<ui::Label>()) {
    title_->setFont(ui::Font::systemFont(16));
    listLabel_->setFont(ui::Font::systemFont(16));
    listLabel_->setTextColor(gfx::Color::fromRGB255(117, 199, 67));
    listLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(title_);
    contentView()->addSubview(listLabel_);
}

void StepTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // Each label gets half the width less a 15-point outer margin. For example, a width of 320
    // puts the title at x 15 with width 145, and the value at x 160 with width 145.
    title_->setFrame({15, 0, bounds.width() / 2 - 15, bounds.height()});
    listLabel_->setFrame({bounds.width() / 2, 0, bounds.width() / 2 - 15, bounds.height()});
}
