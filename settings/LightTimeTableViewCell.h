#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// One choice of a list chooser: its title and, for the chosen row, a check mark.
class LightTimeTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    LightTimeTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& gouImage() const { return gouImage_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> gouImage_;
};
