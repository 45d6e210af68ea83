#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
class Switch;
} // namespace ui

// One monitoring function of the health menu: its title, its reading and its switch.
class HealthTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "HealthCell";

    explicit HealthTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }
    const std::shared_ptr<ui::Switch>& OnOff() const { return onOff_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> listLabel_;
    std::shared_ptr<ui::Switch> onOff_;
};
