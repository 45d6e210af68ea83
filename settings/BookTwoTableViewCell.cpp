/*
 * Builds a phone-book entry row. It has a round, grey-bordered picture, a name, two grey number
 * lines and two small marks at the top right. Every position is a fixed offset set in
 * layoutSubviews.
 */
#include "settings/BookTwoTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kHeadSide = 56;
constexpr double kMarkSide = 22;
} // namespace

BookTwoTableViewCell::BookTwoTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      headImage_(std::make_shared<ui::ImageView>(nullptr)), nameLabel_(std::make_shared<ui::Label>()),
      phoneLabel_(std::make_shared<ui::Label>()), phoneShortLabel_(std::make_shared<ui::Label>()),
      typeImage_(std::make_shared<ui::ImageView>(nullptr)),
      govenImage_(std::make_shared<ui::ImageView>(nullptr)) {
    // A radius of 28 makes the 56-point picture a circle. Clipping keeps the aspect-filled image
    // inside it.
    headImage_->layer().setCornerRadius(kHeadSide / 2);
    headImage_->layer().setBorderWidth(0.5);
    headImage_->layer().setBorderColor(gfx::Color::lightGray());
    headImage_->setClipsToBounds(true);
    headImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
    nameLabel_->setFont(ui::Font::systemFont(16));
    for (const auto& label : {phoneLabel_, phoneShortLabel_}) {
        label->setFont(ui::Font::systemFont(13));
        label->setTextColor(gfx::Color::darkGray());
    }
    for (const auto& image : {typeImage_, govenImage_})
        image->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(headImage_);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(phoneLabel_);
    contentView()->addSubview(phoneShortLabel_);
    contentView()->addSubview(typeImage_);
    contentView()->addSubview(govenImage_);
}

void BookTwoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // The picture is centred vertically: in an 80-high content view it sits at y 12 ((80 − 56) /
    // 2).
    headImage_->setFrame({14, (bounds.height() - kHeadSide) / 2, kHeadSide, kHeadSide});
    const double x = 84;
    // The name and phone lines stop 70 points short of the right edge, leaving room for the marks.
    // The short-number line at y 54 lies below the marks (y 10 to 32), so it runs to 10 points
    // from the edge.
    const double width = bounds.width() - x - 70;
    nameLabel_->setFrame({x, 10, width, 22});
    phoneLabel_->setFrame({x, 34, width, 18});
    phoneShortLabel_->setFrame({x, 54, bounds.width() - x - 10, 18});
    // The type mark spans width − 62 to width − 40, and the second mark spans width − 34 to width
    // − 12. This leaves a 6-point gap between the marks and 8 points after the name, which ends at
    // width − 70.
    typeImage_->setFrame({bounds.width() - 62, 10, kMarkSide, kMarkSide});
    govenImage_->setFrame({bounds.width() - 34, 10, kMarkSide, kMarkSide});
}
