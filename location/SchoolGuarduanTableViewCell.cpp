/*
 * Builds one report row and lays it out. The constructor creates every part once, sets the fonts,
 * hides the detail area and adds the parts to the content view in a fixed order, so each later
 * part draws over the earlier ones. layoutSubviews then places them all from the content view's
 * bounds on every layout pass. The collapsed area (view2) and the detail area (view) get the same
 * frame, so which one the user sees depends only on view's hidden flag, which only the constructor
 * sets here.
 */
#include "location/SchoolGuarduanTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/LongTextLabel.h"

#include <algorithm>

namespace {
constexpr double kInset = 8;
constexpr double kIconSide = 30;
constexpr double kArrowSide = 24;
constexpr double kHeaderHeight = 40;
constexpr double kContentHeight = 50; // three lines of the 13-point font
constexpr double kTextSize = 13;
} // namespace

SchoolGuarduanTableViewCell::SchoolGuarduanTableViewCell(ui::TableViewCellStyle style,
                                                         const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier), buwanImage_(std::make_shared<ui::ImageView>(nullptr)),
      schoolGuarImage_(std::make_shared<ui::ImageView>(nullptr)), nameLabel_(std::make_shared<ui::Label>()),
      timeLabel_(std::make_shared<ui::Label>()), view2_(std::make_shared<ui::View>()),
      contentLabel_(std::make_shared<LongTextLabel>(ui::Font::systemFont(kTextSize))),
      view_(std::make_shared<ui::View>()),
      detailLabel_(std::make_shared<LongTextLabel>(ui::Font::systemFont(kTextSize))),
      tapBren_(std::make_shared<ui::Button>()), downBtn_(std::make_shared<ui::Button>()) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    nameLabel_->setFont(ui::Font::boldSystemFont(15));
    timeLabel_->setFont(ui::Font::systemFont(13));
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    view2_->addSubview(contentLabel_);
    view_->addSubview(detailLabel_);
    // Only the constructor sets this flag and layoutSubviews never touches it, so a dequeued cell
    // keeps whatever state it was last given.
    view_->setHidden(true);
    downBtn_->setImage(gfx::Image::named("down"));
    downBtn_->setUserInteractionEnabled(false); // the tap area over the row takes the touch
    // The background goes in first and so sits under everything; the tap area goes after the texts
    // and covers them; the arrow goes last, on top, but it ignores touches.
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             buwanImage_, schoolGuarImage_, nameLabel_, timeLabel_, view2_, view_, tapBren_, downBtn_})
        contentView()->addSubview(part);
}

void SchoolGuarduanTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    const double width = bounds.width() - 2 * kInset;
    // For a 320×134 content view, the background is {8, 4, 304, 126}: one inset off each side, and
    // half an inset off the top and the bottom.
    buwanImage_->setFrame({kInset, kInset / 2, width, bounds.height() - kInset});
    schoolGuarImage_->setFrame({2 * kInset, kInset + 5, kIconSide, kIconSide});
    nameLabel_->setFrame({2 * kInset + kIconSide + 8, kInset + 5, 150, kIconSide});
    // The time is right-aligned in a 120-point box ending 16 points from the right edge. For a
    // 320-point width, that box starts at x 184.
    timeLabel_->setFrame({bounds.width() - 2 * kInset - 120, kInset + 5, 120, kIconSide});
    // For a 320×134 content view the body is {24, 48, 248, 78}. The width leaves room for the
    // arrow column (304 - 32 - 24), and the height is what remains under the 40-point header and
    // the insets (134 - 40 - 16).
    const ui::Rect body{3 * kInset, kInset + kHeaderHeight, width - 4 * kInset - kArrowSide,
                        bounds.height() - kHeaderHeight - 2 * kInset};
    // Both texts hang from the top of the body, so that expanding a row does not move its text: each
    // takes the size its room lets it have (a stay's address can be long), then only the height it needs.
    const auto topLines = [&](ui::Label& label, double room) {
        label.setFrame({0, 0, body.width(), room});
        // With a 78-point body, the collapsed text is cut at 50 points, while the detail text may
        // use all 78. Shorter text gets only its fitted height.
        label.setFrame({0, 0, body.width(), std::min(room, label.sizeThatFits({body.width(), 0}).height)});
    };
    view2_->setFrame(body);
    topLines(*contentLabel_, kContentHeight);
    view_->setFrame(body);
    topLines(*detailLabel_, body.height());
    // The tap area spans the whole row, above the texts, so a touch anywhere on the row reaches
    // it.
    tapBren_->setFrame(bounds);
    // For a 320×134 content view, the arrow sits at {280, 98, 24, 24}, in the bottom-right corner
    // of the row.
    downBtn_->setFrame({bounds.width() - 2 * kInset - kArrowSide, bounds.height() - kInset - kArrowSide - 4,
                        kArrowSide, kArrowSide});
}
