#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// A query sent from the short-message screen: what the watch was asked to do, and when.
class WatchPhoneSendTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "short";

    explicit WatchPhoneSendTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> listLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};
