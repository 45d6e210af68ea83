/*
 * Builds one health menu row: a title over a smaller gray reading on the left, and a switch
 * centred on the right.
 */
#include "settings/HealthTableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

HealthTableViewCell::HealthTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      titleLabel_(std::make_shared<ui::Label>()), listLabel_(std::make_shared<ui::Label>()),
      onOff_(std::make_shared<ui::Switch>()) {
    titleLabel_->setFont(ui::Font::systemFont(16));
    listLabel_->setFont(ui::Font::systemFont(12));
    listLabel_->setTextColor(gfx::Color::darkGray());
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(listLabel_);
    contentView()->addSubview(onOff_);
}

void HealthTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    const ui::Size toggle = onOff_->frame().size;
    // The switch keeps its own size and sits 12 points from the right edge, centred; e.g. a
    // 320-wide, 50-high row with a 51×31 switch puts it at x 257, y 9.5.
    onOff_->setFrame({bounds.width() - 12 - toggle.width, (bounds.height() - toggle.height) / 2, toggle.width,
                      toggle.height});
    // Both labels stop 100 points short of the right edge, leaving the switch room.
    titleLabel_->setFrame({15, 5, bounds.width() - 100, 22});
    listLabel_->setFrame({15, 27, bounds.width() - 100, 18});
}
