#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A phone-book entry: its round picture, name, numbers, the kind of number (a watch, a user of the
// application) and the administrator's or the user's own mark.
class BookTwoTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "yaosdasdad";
    static constexpr double kHeight = 80;

    explicit BookTwoTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::Label>& phoneShortLabel() const { return phoneShortLabel_; }
    const std::shared_ptr<ui::ImageView>& typeImage() const { return typeImage_; }
    const std::shared_ptr<ui::ImageView>& govenImage() const { return govenImage_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Label> phoneShortLabel_;
    std::shared_ptr<ui::ImageView> typeImage_;
    std::shared_ptr<ui::ImageView> govenImage_;
};
