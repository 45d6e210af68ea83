#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One friend of the watch: a watch picture; the friendship and the friend's short number on the
// first line, the friend's name across the whole second.
class FriendListTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "FriendListCell";
    static constexpr double kHeight = 60;

    explicit FriendListTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::Label>& phoneShortLabel() const { return phoneShortLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Label> phoneShortLabel_;
};
