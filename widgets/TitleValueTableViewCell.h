#pragma once

#include "platform/gfx/Color.h"
#include "platform/ui/TableViewCell.h"

#include <optional>

namespace ui {
class Label;
}

// A row of facts: a title on the left and its value on the right, as the screens that list a
// watch's details draw them. Each screen names its own kind and look.
class TitleValueTableViewCell : public ui::TableViewCell {
public:
    struct Look {
        double titleFontSize = 15;
        double valueFontSize = 14;
        gfx::Color valueColor = gfx::Color::darkGray();
        std::optional<double> titleWidth; // none: half the row
        // Values from outside that can be of any length (addresses): wrapped and shrunk into the row.
        bool longValues = false;
    };

    TitleValueTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier, Look look);

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }

    void layoutSubviews() override;

private:
    Look look_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> listLabel_;
};
