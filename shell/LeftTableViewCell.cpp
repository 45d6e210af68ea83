/*
 * Builds and lays out one left-menu row: a white 15-point label beside a 22-point icon, with a
 * one-point separator picture along the bottom.
 */
#include "shell/LeftTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

LeftTableViewCell::LeftTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier), iconImage_(std::make_shared<ui::ImageView>(nullptr)),
      nameLabel_(std::make_shared<ui::Label>()), line_(std::make_shared<ui::ImageView>(nullptr)) {
    setBackgroundColor(std::nullopt);
    iconImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    nameLabel_->setTextColor(ui::Color::white());
    nameLabel_->setFont(ui::Font::systemFont(15));
    contentView()->addSubview(iconImage_);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(line_);
}

void LeftTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // The icon is centred vertically, at y 9 in a 40-point row. The label runs from x 56 to 8
    // points short of the right edge, and the line is inset 20 points on each side.
    iconImage_->setFrame({20, (bounds.height() - 22) / 2, 22, 22});
    nameLabel_->setFrame({56, 0, bounds.width() - 64, bounds.height()});
    line_->setFrame({20, bounds.height() - 1, bounds.width() - 40, 1});
}
