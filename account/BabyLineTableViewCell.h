#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// A row of the child's profile: its title, and the value on the right.
class BabyLineTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "babyLine";

    BabyLineTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> listLabel_;
};
