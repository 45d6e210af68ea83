#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One watch of the selection list: the child's round picture, the child's name and the check mark of
// the current watch.
class BabySelectTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "babySelect";

    explicit BabySelectTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::ImageView>& headView() const { return headView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& gouView() const { return gouView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> headView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> gouView_;
};
