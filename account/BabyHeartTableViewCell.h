#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The picture row of the child's profile: the round picture (a button over it changes it), the
// underlined nickname, the account's relation to the child, and the hint to change the picture.
class BabyHeartTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellbabyHeart";
    static constexpr double kHeadSide = 60;

    BabyHeartTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& betweenLabel() const { return betweenLabel_; }
    const std::shared_ptr<ui::Label>& changeHeadLabel() const { return changeHeadLabel_; }
    const std::shared_ptr<ui::Button>& headButton() const { return headButton_; }
    const std::shared_ptr<ui::ImageView>& headView() const { return headView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> betweenLabel_;
    std::shared_ptr<ui::Label> changeHeadLabel_;
    std::shared_ptr<ui::Button> headButton_;
    std::shared_ptr<ui::ImageView> headView_;
};
