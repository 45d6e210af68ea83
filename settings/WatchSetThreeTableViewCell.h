#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A row that opens a sub-screen: its title on the left, the current value on the right.
class WatchSetThreeTableViewCell : public ui::TableViewCell {
public:
    WatchSetThreeTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return secondLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> secondLabel_;
};
