/*
 * Builds and lays out the received-message cell, and measures message text so the table can size
 * each row before any cell exists.
 */
#include "messages/WatchPhoneTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ScreenNavigationBar.h"

#include <limits>

namespace {
constexpr double kHeadSide = 40;
} // namespace

WatchPhoneTableViewCell::WatchPhoneTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      headView_(std::make_shared<ui::ImageView>(nullptr)), nameLabel_(std::make_shared<ui::Label>()),
      listLabel_(std::make_shared<ui::Label>()), timeLabel_(std::make_shared<ui::Label>()) {
    // A radius of 20 on the 40-point head view, with clipping on, draws the picture as a circle.
    headView_->layer().setCornerRadius(20);
    headView_->setClipsToBounds(true);
    headView_->layer().setBorderWidth(1);
    headView_->layer().setBorderColor(ScreenNavigationBar::tintColor());
    headView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    nameLabel_->setFont(ui::Font::systemFont(15));
    listLabel_->setFont(ui::Font::systemFont(kTextFontSize));
    listLabel_->setNumberOfLines(0);
    timeLabel_->setFont(ui::Font::systemFont(12));
    timeLabel_->setTextColor(ui::kSecondaryText);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{headView_, nameLabel_, listLabel_, timeLabel_})
        contentView()->addSubview(view);
}

double WatchPhoneTableViewCell::heightForStringFontSizeAndWidth(const std::string& text, double fontSize, double width) {
    ui::Label measure;
    measure.setFont(ui::Font::systemFont(fontSize));
    measure.setNumberOfLines(0);
    measure.setText(text);
    // The label gets an unbounded height, so only the width limits it and the result is the full
    // wrapped height of the text.
    return measure.sizeThatFits({width, std::numeric_limits<double>::max()}).height;
}

void WatchPhoneTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // The text width is the content width less kTextWidthInset, for example 375 − 129 = 246.
    const double textWidth = bounds.width() - kTextWidthInset;
    headView_->setFrame({15, 15, kHeadSide, kHeadSide});
    nameLabel_->setFrame({70, 12, textWidth, 20});
    timeLabel_->setFrame({70, 34, textWidth + 50, 18});
    // The message starts at y 60 and takes the cell height less kHeightBesideText. That is the
    // same 85 points the controller adds to the measured text, so a row sized that way gives the
    // label exactly the text's height.
    listLabel_->setFrame({70, 60, textWidth, bounds.height() - kHeightBesideText});
}
