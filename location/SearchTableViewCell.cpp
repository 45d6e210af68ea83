/*
 * Creates the name label once, in the constructor; at each layout pass it stretches the label over
 * the full row height, with 15-point margins on the left and right.
 */
#include "location/SearchTableViewCell.h"

#include "platform/ui/Label.h"

SearchTableViewCell::SearchTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    nameLabel_ = std::make_shared<ui::Label>();
    nameLabel_->setFont(ui::Font::systemFont(15));
    contentView()->addSubview(nameLabel_);
}

void SearchTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    nameLabel_->setFrame({15, 0, area.width() - 30, area.height()});
}
