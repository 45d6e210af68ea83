#include "settings/FriendListTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kHeadSide = 44;
} // namespace

FriendListTableViewCell::FriendListTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      headImage_(std::make_shared<ui::ImageView>(gfx::Image::named("book_watch"))),
      nameLabel_(std::make_shared<ui::Label>()), phoneLabel_(std::make_shared<ui::Label>()),
      phoneShortLabel_(std::make_shared<ui::Label>()) {
    headImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    nameLabel_->setFont(ui::Font::systemFont(15));
    phoneLabel_->setFont(ui::Font::systemFont(13));
    phoneLabel_->setTextColor(gfx::Color::darkGray());
    phoneShortLabel_->setFont(ui::Font::systemFont(13));
    phoneShortLabel_->setTextColor(gfx::Color::darkGray());
    contentView()->addSubview(headImage_);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(phoneLabel_);
    contentView()->addSubview(phoneShortLabel_);
}

void FriendListTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    headImage_->setFrame({12, (bounds.height() - kHeadSide) / 2, kHeadSide, kHeadSide});
    const double x = 68;
    nameLabel_->setFrame({x, 8, bounds.width() - x - 10, 20});
    phoneLabel_->setFrame({x, 32, 100, 18});
    phoneShortLabel_->setFrame({x + 104, 32, bounds.width() - x - 114, 18});
}
