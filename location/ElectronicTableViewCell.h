#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class Label;
}

// One fence of the geofence list: its name and its alarm mode. No behaviour of its own.
class ElectronicTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    explicit ElectronicTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                     const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> listLabel_;
};
