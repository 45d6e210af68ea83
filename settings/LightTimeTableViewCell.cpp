/*
 * Lays out one list chooser row: a title on the left and, on the right, a check mark that stays
 * hidden until the row is chosen.
 */
#include "settings/LightTimeTableViewCell.h"

#include "platform/gfx/Image.h"

namespace {
constexpr double kInset = 15;
constexpr double kMarkSide = 20;
} // namespace

LightTimeTableViewCell::LightTimeTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), titleLabel_(std::make_shared<ui::Label>()),
      gouImage_(std::make_shared<ui::ImageView>(gfx::Image::named("check_mark"))) {
    titleLabel_->setFont(ui::Font::systemFont(15));
    gouImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    gouImage_->setHidden(true);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(gouImage_);
}

void LightTimeTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    gouImage_->setFrame(
        {bounds.width() - kInset - kMarkSide, (bounds.height() - kMarkSide) / 2, kMarkSide, kMarkSide});
    // The title stops one inset before the mark; e.g. at width 320 the title spans 15 to 270 and
    // the mark 285 to 305.
    titleLabel_->setFrame({kInset, 0, bounds.width() - 3 * kInset - kMarkSide, bounds.height()});
}
