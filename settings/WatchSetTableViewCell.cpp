/*
 * Builds a cell with a 15-point title on the left and a switch on the right, vertically centred.
 * Layout runs from the content view's bounds on each pass.
 */
#include "settings/WatchSetTableViewCell.h"

namespace {
constexpr double kInset = 15;
}

WatchSetTableViewCell::WatchSetTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), titleLabel_(std::make_shared<ui::Label>()),
      OnOff_(std::make_shared<ui::Switch>()) {
    titleLabel_->setFont(ui::Font::systemFont(15));
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(OnOff_);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void WatchSetTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    const ui::Size size = ui::Switch::kSize;
    OnOff_->setFrame(
        {bounds.width() - kInset - size.width, (bounds.height() - size.height) / 2, size.width, size.height});
    // The title stops one inset short of the switch. For a width of 320 and a switch 51 wide, the
    // switch sits at x 254 and the title spans x 15 to 239.
    titleLabel_->setFrame({kInset, 0, bounds.width() - 3 * kInset - size.width, bounds.height()});
}
