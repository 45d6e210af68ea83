#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One row of the message record, 73 points high: the watch's picture (round, white border) on the
// left, the type's title and icon, the message text and its time. Main thread only.
class MessageRecordTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";
    static constexpr double kRowHeight = 73;

    MessageRecordTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::ImageView>& iconImage() const { return iconImage_; }
    const std::shared_ptr<ui::Label>& title2Label() const { return title2Label_; }
    const std::shared_ptr<ui::Label>& title3Label() const { return title3Label_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& coadImage() const { return coadImage_; }

private:
    std::shared_ptr<ui::ImageView> iconImage_;
    std::shared_ptr<ui::Label> title2Label_;
    std::shared_ptr<ui::Label> title3Label_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> coadImage_;
};
