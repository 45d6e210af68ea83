#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// A row of the watch information: a title on the left and its value on the right.
class AboutWatchTwoTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "aboutWatchTwo";

    explicit AboutWatchTwoTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> listLabel_;
};
