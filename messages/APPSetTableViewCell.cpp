/*
 * Builds the row's icon and label once, then places them on each layout pass. The icon is 24
 * points square, 15 points in and centred vertically. The title starts at x = 15 + 24 + 12 = 51,
 * is width − 66 wide, and so ends 15 points before the right edge.
 */
#include "messages/APPSetTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kIconSide = 24;
} // namespace

APPSetTableViewCell::APPSetTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      icon_(std::make_shared<ui::ImageView>(nullptr)), title_(std::make_shared<ui::Label>()) {
    icon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    title_->setFont(ui::Font::systemFont(15));
    contentView()->addSubview(icon_);
    contentView()->addSubview(title_);
}

void APPSetTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    icon_->setFrame({15, (bounds.height() - kIconSide) / 2, kIconSide, kIconSide});
    title_->setFrame({15 + kIconSide + 12, 0, bounds.width() - kIconSide - 42, bounds.height()});
}
