#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

// A setting with a switch, a detail line and a button that opens its editor: the title and the
// detail on the left (the button lies over them), a line, then the switch.
class WatchSetTwoTableViewCell : public ui::TableViewCell {
public:
    WatchSetTwoTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }
    const std::shared_ptr<ui::Button>& buuton() const { return buuton_; }
    const std::shared_ptr<ui::View>& line() const { return line_; }
    const std::shared_ptr<ui::Switch>& OnOff() const { return OnOff_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> listLabel_;
    std::shared_ptr<ui::Button> buuton_;
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::Switch> OnOff_;
};
