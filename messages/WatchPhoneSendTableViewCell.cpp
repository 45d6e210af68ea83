/*
 * Lays out a sent-query cell: a small grey centred time line above a message label that wraps over
 * as many lines as it needs.
 */
#include "messages/WatchPhoneSendTableViewCell.h"

#include "platform/ui/Label.h"

WatchPhoneSendTableViewCell::WatchPhoneSendTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      listLabel_(std::make_shared<ui::Label>()), timeLabel_(std::make_shared<ui::Label>()) {
    listLabel_->setFont(ui::Font::systemFont(14));
    listLabel_->setNumberOfLines(0);
    timeLabel_->setFont(ui::Font::systemFont(12));
    timeLabel_->setTextColor(ui::kSecondaryText);
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->addSubview(timeLabel_);
    contentView()->addSubview(listLabel_);
}

void WatchPhoneSendTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    timeLabel_->setFrame({15, 8, bounds.width() - 30, 18});
    // The message starts at y 30 and ends 8 points above the bottom, so it is 62 points tall in a
    // 100-point cell.
    listLabel_->setFrame({15, 30, bounds.width() - 30, bounds.height() - 38});
}
