#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The first row of the watch information: the bind number's QR code beside its captions, and the
// bind number as text.
class AboutWatchOneTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "aboutWatchOne";
    static constexpr double kCodeSide = 140;

    explicit AboutWatchOneTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::ImageView>& erweimaImage() const { return erweimaImage_; }
    const std::shared_ptr<ui::Label>& scanLabel() const { return scanLabel_; }
    const std::shared_ptr<ui::Label>& watchErweimaLabel() const { return watchErweimaLabel_; }
    const std::shared_ptr<ui::Label>& watchBindLabel() const { return watchBindLabel_; }
    const std::shared_ptr<ui::Label>& watchBindNumLabel() const { return watchBindNumLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> erweimaImage_;
    std::shared_ptr<ui::Label> scanLabel_;
    std::shared_ptr<ui::Label> watchErweimaLabel_;
    std::shared_ptr<ui::Label> watchBindLabel_;
    std::shared_ptr<ui::Label> watchBindNumLabel_;
};
