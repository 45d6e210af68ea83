/*
 * Builds the table cell that shows a square image beside four stacked labels, and places them from
 * the content view's bounds on each layout pass. The constructor creates and styles every subview
 * once; the controller's cellForRowAtIndexPath then fills text and image through the accessors.
 */
#include "account/AboutWatchOneTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

AboutWatchOneTableViewCell::AboutWatchOneTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      erweimaImage_(std::make_shared<ui::ImageView>(nullptr)), scanLabel_(std::make_shared<ui::Label>()),
      watchErweimaLabel_(std::make_shared<ui::Label>()), watchBindLabel_(std::make_shared<ui::Label>()),
      watchBindNumLabel_(std::make_shared<ui::Label>()) {
    scanLabel_->setFont(ui::Font::boldSystemFont(15));
    // The three smaller labels share one 12-point font and wrap to at most two lines; only the
    // last of them is then recoloured.
    for (const auto& small : {watchErweimaLabel_, watchBindLabel_, watchBindNumLabel_}) {
        small->setFont(ui::Font::systemFont(12));
        small->setNumberOfLines(2);
    }
    watchBindNumLabel_->setTextColor(gfx::Color::darkGray());
    erweimaImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             erweimaImage_, scanLabel_, watchErweimaLabel_, watchBindLabel_, watchBindNumLabel_})
        contentView()->addSubview(part);
}

void AboutWatchOneTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // The image is centred vertically: for a content view 185 high and kCodeSide 140, top is (185
    // - 140) / 2 = 22.5.
    const double top = (bounds.height() - kCodeSide) / 2;
    erweimaImage_->setFrame({10, top, kCodeSide, kCodeSide});
    // The text column starts 10 points right of the image, which sits 10 from the left edge, and
    // keeps a 10-point right margin.
    const double textX = 20 + kCodeSide;
    const double textWidth = bounds.width() - textX - 10;
    scanLabel_->setFrame({textX, top, textWidth, 22});
    // Label tops step down from the image's top by 0, 26, 70 and 104, so the last ends at top +
    // 138, within the 140-point image.
    watchErweimaLabel_->setFrame({textX, top + 26, textWidth, 34});
    watchBindLabel_->setFrame({textX, top + 70, textWidth, 34});
    watchBindNumLabel_->setFrame({textX, top + 104, textWidth, 34});
}
