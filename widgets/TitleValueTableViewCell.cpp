/*
 * Builds a table row whose content view holds a title label on the left and a value label on the
 * right. The Look given at construction styles both labels once. Each layout pass then places them
 * side by side, with a fixed 15-point margin at each end.
 */
#include "widgets/TitleValueTableViewCell.h"

#include "widgets/LongTextLabel.h"

namespace {

constexpr double kMargin = 15;

} // namespace

TitleValueTableViewCell::TitleValueTableViewCell(ui::TableViewCellStyle style,
                                                 const std::string& reuseIdentifier, Look look)
    : ui::TableViewCell(style, reuseIdentifier), look_(look), title_(std::make_shared<ui::Label>()),
      listLabel_(look.longValues ? std::make_shared<LongTextLabel>(ui::Font::systemFont(look.valueFontSize))
                                 : std::make_shared<ui::Label>()) {
    title_->setFont(ui::Font::systemFont(look_.titleFontSize));
    listLabel_->setFont(ui::Font::systemFont(look_.valueFontSize));
    listLabel_->setTextColor(look_.valueColor);
    listLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(title_);
    contentView()->addSubview(listLabel_);
}

void TitleValueTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // Without a titleWidth the title takes half the row less the margin. In a 320-point row the
    // title is 145 wide at x 15, and the value spans x 160 to 305.
    const double titleWidth = look_.titleWidth.value_or(bounds.width() / 2 - kMargin);
    title_->setFrame({kMargin, 0, titleWidth, bounds.height()});
    const double valueX = kMargin + titleWidth;
    listLabel_->setFrame({valueX, 0, bounds.width() - valueX - kMargin, bounds.height()});
}
