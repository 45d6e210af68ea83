#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// A row of the place search: the place's name.
class SearchTableViewCell : public ui::TableViewCell {
public:
    SearchTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> nameLabel_;
};
