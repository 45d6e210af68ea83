#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One row of the left menu: an icon, a label and a separator picture beneath.
class LeftTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "watchSetOne";

    LeftTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    const std::shared_ptr<ui::ImageView>& iconImage() const { return iconImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& line() const { return line_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> iconImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> line_;
};
