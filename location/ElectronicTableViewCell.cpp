/*
 * Lays out one row of the geofence list: the fence name on the left and its alarm mode,
 * right-aligned, in a fixed 120-point column on the right.
 */
#include "location/ElectronicTableViewCell.h"

#include "platform/ui/Label.h"

ElectronicTableViewCell::ElectronicTableViewCell(ui::TableViewCellStyle style,
                                                 const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier), nameLabel_(std::make_shared<ui::Label>()),
      listLabel_(std::make_shared<ui::Label>()) {
    nameLabel_->setFont(ui::Font::systemFont(16));
    listLabel_->setFont(ui::Font::systemFont(13));
    listLabel_->setTextColor(gfx::Color::darkGray());
    listLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(listLabel_);
}

void ElectronicTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // The name leaves 150 points for the mode column and margins. For a width of 320, the name
    // spans x 15 to 185 and the mode spans 185 to 305.
    nameLabel_->setFrame({15, 0, bounds.width() - 150, bounds.height()});
    listLabel_->setFrame({bounds.width() - 135, 0, 120, bounds.height()});
}
