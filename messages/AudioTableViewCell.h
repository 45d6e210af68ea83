#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// What the chat's two rows share: the sender's picture (rounded, 35 points, white border) and name,
// the time below the bubble, the bubble (listButton, its tag the row), the playing animation, the
// length and the text of a text message. Each row kind lays them out on its own side. Main thread
// only.
class AudioTableViewCell : public ui::TableViewCell {
public:
    // The least height of a row (a voice, a short text); a longer text's row grows with its bubble.
    static constexpr double kRowHeight = 90;
    // The room the text of a text message wraps in.
    static constexpr double kTextWidth = 200;
    // How much narrower the text is than its bubble: the margins and the bubble's tail.
    static constexpr double kTextMargins = 28;

    // A text bubble's size for the text: as wide as the text wrapped at kTextWidth with room around
    // it, and as high as the text needs in the label's width within that bubble.
    static ui::Size textBubbleSize(const std::string& text);
    // The height of a row whose bubble is that high: the bubble, the time below it, kRowHeight at
    // least.
    static double rowHeightForBubble(double bubbleHeight);

    AudioTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier, bool own);

    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Button>& listButton() const { return listButton_; }
    const std::shared_ptr<ui::ImageView>& playingImage() const { return playingImage_; }
    const std::shared_ptr<ui::Label>& lengthLabel() const { return lengthLabel_; }
    const std::shared_ptr<ui::Label>& msgLabel() const { return msgLabel_; }
    // The unheard mark; received rows only (none on own rows).
    const std::shared_ptr<ui::ImageView>& iconImage() const { return iconImage_; }

    bool isOwn() const { return own_; }
    // The row's bubble as the layout has it, before a voice's length sizes it.
    ui::Rect layoutBubbleFrame() const;
    // Gives the bubble its frame, and the time and the unheard mark their places around it.
    void setBubbleFrame(const ui::Rect& frame);
    // The message the cell shows now (its DeviceVoiceId and Path), so that a late fetch fills only
    // the cell still showing its message.
    const std::string& shownMessage() const { return shownMessage_; }
    void setShownMessage(std::string key) { shownMessage_ = std::move(key); }

    // Cycles the playing animation ("send_signal_1..3" or "reply_signal_1..3", 2 s a cycle).
    void startPlaying();
    void stopPlaying();

private:
    bool own_;
    std::string shownMessage_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> listButton_;
    std::shared_ptr<ui::ImageView> playingImage_;
    std::shared_ptr<ui::Label> lengthLabel_;
    std::shared_ptr<ui::Label> msgLabel_;
    std::shared_ptr<ui::ImageView> iconImage_;
};

// An own row ("send"), on the right.
class SendAudioTableViewCell : public AudioTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "send";
    SendAudioTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
        : AudioTableViewCell(style, std::move(reuseIdentifier), true) {}
    const std::shared_ptr<ui::ImageView>& signalImage() const { return playingImage(); }
};

// A received row ("reply"), on the left, with the unheard mark.
class ReplyAudioTableViewCell : public AudioTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "reply";
    ReplyAudioTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
        : AudioTableViewCell(style, std::move(reuseIdentifier), false) {}
    const std::shared_ptr<ui::ImageView>& singalImage() const { return playingImage(); }
};
