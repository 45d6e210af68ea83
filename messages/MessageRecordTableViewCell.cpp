/*
 * Builds the fixed layout of one message-record row in the constructor. Frames come from the
 * screen width, not from the cell's own bounds, and all subviews go into contentView. The cell
 * only exposes them, and the controller fills them for each row.
 */
#include "messages/MessageRecordTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

// The 50-point icon is centred in the 73-point row at y 11.5. The text column starts at 72, which
// is a 12-point margin, the icon, and a 10-point gap.
constexpr double kIconSide = 50;
constexpr double kTextLeft = 72;

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, gfx::Color color) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(gfx::Font::systemFont(size));
    made->setTextColor(color);
    return made;
}

} // namespace

MessageRecordTableViewCell::MessageRecordTableViewCell(ui::TableViewCellStyle style,
                                                       std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    // The screen width assumes the table spans the full screen.
    const double width = ui::Screen::shared().bounds().width();
    iconImage_ =
        std::make_shared<ui::ImageView>(ui::Rect(12, (kRowHeight - kIconSide) / 2, kIconSide, kIconSide));
    iconImage_->layer().setCornerRadius(kIconSide / 2);
    iconImage_->layer().setMasksToBounds(true);
    iconImage_->layer().setBorderColor(gfx::Color::white());
    iconImage_->layer().setBorderWidth(1);
    // Title, message and time each in a band of their own, so that none is cut short; the message
    // has two lines, since the service's texts (a binding request names parent and child) outgrow one.
    coadImage_ = std::make_shared<ui::ImageView>(ui::Rect(kTextLeft, 8, 18, 18));
    // The title starts 24 points right of the text column, past the 18-point type icon. The bands
    // are y 6 to 28 for the title, 27 to 59 for the message and 58 to 72 for the time, all within
    // the 73-point row.
    title2Label_ = label({kTextLeft + 24, 6, width - kTextLeft - 34, 22}, 15, gfx::Color::black());
    title3Label_ = label({kTextLeft, 27, width - kTextLeft - 10, 32}, 13, gfx::Color::darkGray());
    title3Label_->setNumberOfLines(2);
    timeLabel_ = label({kTextLeft, 58, width - kTextLeft - 10, 14}, 11, ui::kSecondaryText);
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    for (const auto& part :
         {std::static_pointer_cast<ui::View>(iconImage_), std::static_pointer_cast<ui::View>(coadImage_),
          std::static_pointer_cast<ui::View>(title2Label_), std::static_pointer_cast<ui::View>(timeLabel_),
          std::static_pointer_cast<ui::View>(title3Label_)})
        contentView()->addSubview(part);
}
