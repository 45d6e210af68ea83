#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// A row of the step and heart-rate screens: a title and its value.
class StepTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    explicit StepTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> listLabel_;
};
