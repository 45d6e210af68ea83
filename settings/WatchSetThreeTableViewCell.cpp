/*
 * Builds a cell with a 15-point title and a smaller, grey, right-aligned value beside it, plus a
 * disclosure arrow. The two share the width inside the insets in a 60/40 split.
 */
#include "settings/WatchSetThreeTableViewCell.h"

namespace {
constexpr double kInset = 15;
}

WatchSetThreeTableViewCell::WatchSetThreeTableViewCell(ui::TableViewCellStyle style,
                                                       std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), titleLabel_(std::make_shared<ui::Label>()),
      secondLabel_(std::make_shared<ui::Label>()) {
    titleLabel_->setFont(ui::Font::systemFont(15));
    secondLabel_->setFont(ui::Font::systemFont(14));
    secondLabel_->setTextColor(ui::kSecondaryText);
    secondLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(secondLabel_);
    // The arrow marks the row as one that opens another screen.
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void WatchSetThreeTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    const double room = bounds.width() - 2 * kInset;
    // For a width of 320, the room is 290. The title is 174 wide, and the value starts at x 189
    // and is 116 wide.
    const double titleWidth = room * 0.6;
    titleLabel_->setFrame({kInset, 0, titleWidth, bounds.height()});
    secondLabel_->setFrame({kInset + titleWidth, 0, room - titleWidth, bounds.height()});
}
