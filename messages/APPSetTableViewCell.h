#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One row of the application settings: its icon and its title. No behaviour of its own.
class APPSetTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "APPSetTab";

    explicit APPSetTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> title_;
};
