#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One row of the school guardian's report: the row's name and reference time over its background,
// the status icon, the expand arrow with the tap area over the row, and the event text, on up to three
// lines in the collapsed area (view2) and in full in the detail area (view). No behaviour of its own:
// the screen fills it.
class SchoolGuarduanTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    explicit SchoolGuarduanTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                         const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    // The event text in full, in the detail area.
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::ImageView>& schoolGuarImage() const { return schoolGuarImage_; }
    const std::shared_ptr<ui::ImageView>& buwanImage() const { return buwanImage_; }
    const std::shared_ptr<ui::Button>& downBtn() const { return downBtn_; }
    const std::shared_ptr<ui::Button>& tapBren() const { return tapBren_; }
    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::shared_ptr<ui::View>& view2() const { return view2_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> buwanImage_;
    std::shared_ptr<ui::ImageView> schoolGuarImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::View> view2_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::Button> tapBren_;
    std::shared_ptr<ui::Button> downBtn_;
};
