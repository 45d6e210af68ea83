#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

// One on/off setting: its title on the left, its switch on the right.
class WatchSetTableViewCell : public ui::TableViewCell {
public:
    WatchSetTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Switch>& OnOff() const { return OnOff_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Switch> OnOff_;
};
