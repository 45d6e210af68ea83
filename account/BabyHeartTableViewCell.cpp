/*
 * Builds and places the picture row of the child's profile. The constructor makes the five parts,
 * sets their fonts and colours, and adds them to the content view. layoutSubviews then places them
 * on each layout pass: the square picture is centred vertically, the head button gets the
 * picture's frame so it covers it, and the name sits between the picture and the right-aligned
 * change hint.
 */
#include "account/BabyHeartTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

// Width kept at the right edge for the change hint; the name label stops 5 points short of it.
constexpr double kChangeHeadWidth = 90;

} // namespace

BabyHeartTableViewCell::BabyHeartTableViewCell(ui::TableViewCellStyle style,
                                               const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier), nameLabel_(std::make_shared<ui::Label>()),
      betweenLabel_(std::make_shared<ui::Label>()), changeHeadLabel_(std::make_shared<ui::Label>()),
      headButton_(std::make_shared<ui::Button>()), headView_(std::make_shared<ui::ImageView>(nullptr)) {
    nameLabel_->setFont(ui::Font::boldSystemFont(16));
    betweenLabel_->setFont(ui::Font::systemFont(13));
    betweenLabel_->setTextColor(gfx::Color::darkGray());
    changeHeadLabel_->setFont(ui::Font::systemFont(13));
    changeHeadLabel_->setTextColor(ScreenNavigationBar::actionColor());
    changeHeadLabel_->setTextAlignment(ui::TextAlignment::Right);
    headView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             headView_, headButton_, nameLabel_, betweenLabel_, changeHeadLabel_})
        contentView()->addSubview(part);
}

void BabyHeartTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // Centres the picture vertically, and the labels hang off the same top: in a 90-point row with
    // kHeadSide 60, top is (90 - 60) / 2 = 15, so the name starts at 19 and the relation at 49.
    const double top = (bounds.height() - kHeadSide) / 2;
    headView_->setFrame({15, top, kHeadSide, kHeadSide});
    headButton_->setFrame(headView_->frame());
    const double textX = 15 + kHeadSide + 15;
    // On a 320-wide row the text starts at 15 + 60 + 15 = 90 and changeX is 320 - 90 - 15 = 215,
    // so the name gets 215 - 90 - 5 = 120 points.
    const double changeX = bounds.width() - kChangeHeadWidth - 15;
    nameLabel_->setFrame({textX, top + 4, changeX - textX - 5, 24});
    betweenLabel_->setFrame({textX, top + 34, bounds.width() - textX - 15, 20});
    changeHeadLabel_->setFrame({changeX, top + 4, kChangeHeadWidth, 24});
}
