#pragma once

#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

// The feedback form: one free text of at most 400 UTF-16 units, sent with "Feedback" as it stands
// (also empty). An edit that would pass the limit is cut to the characters that fit, never inside one.
// "我的反馈" opens the account's earlier feedback. Opened by the root container on showProblem.
// No error callback: a failed request changes nothing. Main thread only.
class FeedbackViewController : public ui::ViewController, public ui::TextViewDelegate, public WebServiceProtocol {
public:
    static constexpr std::size_t kMaxLength = 400;
    static constexpr int kFeedbackTag = 0;
    static constexpr const char* kPlaceholder = "请在这里输入文字...";
    static constexpr const char* kMyFeedbackTitle = "我的反馈";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setviewinfo();
    void myfeed();
    void sendFeedback();

    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;
    void WebServiceGetCompleted(WebService& request) override;

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }

private:
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> sendButton_;
};
