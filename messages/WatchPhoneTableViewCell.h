#pragma once

#include "platform/ui/TableViewCell.h"

#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A short message the watch's SIM received: the watch's round picture and name, the text, wrapped to
// as many lines as it needs, and its time.
class WatchPhoneTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "short1";
    static constexpr double kTextFontSize = 14;
    // What the cell takes beside its text: the width around the text and the height above and below.
    static constexpr double kTextWidthInset = 129;
    static constexpr double kHeightBesideText = 85;

    explicit WatchPhoneTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    // The height of the text in the system font of that size, wrapped by words within the width.
    static double heightForStringFontSizeAndWidth(const std::string& text, double fontSize, double width);

    const std::shared_ptr<ui::ImageView>& headView() const { return headView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> headView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> listLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};
