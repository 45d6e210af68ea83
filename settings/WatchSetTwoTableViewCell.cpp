/*
 * Builds a two-line cell whose title and grey detail sit on the left, covered by a
 * transparent-area button. A thin divider line separates them from the switch on the right. Frames
 * are computed from the content view's bounds on each layout pass.
 */
#include "settings/WatchSetTwoTableViewCell.h"

namespace {
constexpr double kInset = 15;
}

WatchSetTwoTableViewCell::WatchSetTwoTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), titleLabel_(std::make_shared<ui::Label>()),
      listLabel_(std::make_shared<ui::Label>()), buuton_(std::make_shared<ui::Button>()),
      line_(std::make_shared<ui::View>()), OnOff_(std::make_shared<ui::Switch>()) {
    titleLabel_->setFont(ui::Font::systemFont(15));
    listLabel_->setFont(ui::Font::systemFont(12));
    listLabel_->setTextColor(ui::kSecondaryText);
    line_->setBackgroundColor(ui::Color::lightGray());
    // Subviews are added in this order, so the button lies above both labels and the divider and
    // switch are added after it.
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{titleLabel_, listLabel_, buuton_, line_, OnOff_})
        contentView()->addSubview(part);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void WatchSetTwoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    const ui::Size size = ui::Switch::kSize;
    const double switchX = bounds.width() - kInset - size.width;
    OnOff_->setFrame({switchX, (bounds.height() - size.height) / 2, size.width, size.height});
    // The divider is 1 wide, one inset left of the switch, with 8 points cut from its top and
    // bottom.
    line_->setFrame({switchX - kInset, 8, 1, bounds.height() - 16});
    // The texts stop two insets short of the divider. For a width of 320 and a switch 51 wide, the
    // switch is at x 254, the divider at x 239 and the text 209 wide.
    const double textWidth = switchX - 2 * kInset - kInset;
    titleLabel_->setFrame({kInset, 4, textWidth, bounds.height() / 2 - 2});
    listLabel_->setFrame({kInset, bounds.height() / 2, textWidth, bounds.height() / 2 - 4});
    // The button covers everything left of the divider, so a tap on the title or detail opens the
    // editor, while the switch stays reachable on its own.
    buuton_->setFrame({0, 0, switchX - kInset, bounds.height()});
}
