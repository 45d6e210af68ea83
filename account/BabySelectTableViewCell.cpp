/*
 * Builds a row with a round picture at the left, the name beside it and a check mark at the right
 * that starts hidden, and lays them out again from the content view's bounds on each layout pass.
 */
#include "account/BabySelectTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kHeadSide = 50;
constexpr double kCheckSide = 22;
} // namespace

BabySelectTableViewCell::BabySelectTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      headView_(std::make_shared<ui::ImageView>(nullptr)), nameLabel_(std::make_shared<ui::Label>()),
      gouView_(std::make_shared<ui::ImageView>(gfx::Image::named("check_mark"))) {
    // Half the 50-point side, so the clipped picture shows as a circle.
    headView_->layer().setCornerRadius(25);
    headView_->setClipsToBounds(true);
    headView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    nameLabel_->setFont(ui::Font::systemFont(16));
    // Starts hidden; the list's data source shows it only for the current watch.
    gouView_->setHidden(true);
    contentView()->addSubview(headView_);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(gouView_);
}

void BabySelectTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // Centred vertically: in a 76-point row the picture sits at y 13.
    headView_->setFrame({15, (bounds.height() - kHeadSide) / 2, kHeadSide, kHeadSide});
    nameLabel_->setFrame({80, 0, bounds.width() - 130, bounds.height()});
    gouView_->setFrame({bounds.width() - 15 - kCheckSide, (bounds.height() - kCheckSide) / 2, kCheckSide, kCheckSide});
}
