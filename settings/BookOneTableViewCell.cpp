/*
 * Builds the phone book's watch row. A round, green-bordered frame holds a circular picture, with
 * a bold name and two grey number lines beside it. Every position is a fixed offset set in
 * layoutSubviews.
 */
#include "settings/BookOneTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kFrameSide = 76;
constexpr double kHeadSide = 70;
} // namespace

BookOneTableViewCell::BookOneTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      nameLabel_(std::make_shared<ui::Label>()), phoneLabel_(std::make_shared<ui::Label>()),
      phoneShortLabel_(std::make_shared<ui::Label>()), imageVIew_(std::make_shared<ui::View>()),
      headImageView_(std::make_shared<ui::ImageView>(nullptr)) {
    // A radius of half the side turns the 76-point frame and the 70-point picture into circles.
    // Clipping keeps the aspect-filled image from spilling past its circle.
    imageVIew_->layer().setCornerRadius(kFrameSide / 2);
    imageVIew_->layer().setBorderWidth(1);
    imageVIew_->layer().setBorderColor(gfx::Color::fromRGB255(117, 199, 67));
    headImageView_->layer().setCornerRadius(kHeadSide / 2);
    headImageView_->setClipsToBounds(true);
    headImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    nameLabel_->setFont(ui::Font::boldSystemFont(16));
    for (const auto& label : {phoneLabel_, phoneShortLabel_}) {
        label->setFont(ui::Font::systemFont(14));
        label->setTextColor(gfx::Color::darkGray());
    }
    // The picture is a child of the frame, so its frame in layoutSubviews is measured from the
    // frame, not from the content view.
    imageVIew_->addSubview(headImageView_);
    contentView()->addSubview(imageVIew_);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(phoneLabel_);
    contentView()->addSubview(phoneShortLabel_);
}

void BookOneTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // The frame is centred vertically: in a 100-high content view it sits at y 12 ((100 − 76) /
    // 2). The picture's inset of 3 centres it, since 3 + 70 + 3 = 76.
    imageVIew_->setFrame({12, (bounds.height() - kFrameSide) / 2, kFrameSide, kFrameSide});
    headImageView_->setFrame({3, 3, kHeadSide, kHeadSide});
    const double x = 100;
    // The labels start at x 100, clear of the frame that ends at 12 + 76 = 88, and stop 10 points
    // from the right edge. On a 320-wide content view they are 210 wide.
    const double width = bounds.width() - x - 10;
    nameLabel_->setFrame({x, 16, width, 22});
    phoneLabel_->setFrame({x, 42, width, 20});
    phoneShortLabel_->setFrame({x, 64, width, 20});
}
