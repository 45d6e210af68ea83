#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The phone book's first row: the watch itself, its child's picture in a rounded frame, the name and
// the watch's two numbers.
class BookOneTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "bookOnecell";
    static constexpr double kHeight = 100;

    explicit BookOneTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::Label>& phoneShortLabel() const { return phoneShortLabel_; }
    const std::shared_ptr<ui::View>& imageVIew() const { return imageVIew_; }
    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Label> phoneShortLabel_;
    std::shared_ptr<ui::View> imageVIew_;
    std::shared_ptr<ui::ImageView> headImageView_;
};
