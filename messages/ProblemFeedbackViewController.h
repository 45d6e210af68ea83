#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class Button;
}

// A static page whose one button leads to the feedback form ("意见反馈"). No screen opens it yet; it
// expects to be pushed inside the navigation stack. Main thread only.
class ProblemFeedbackViewController : public ui::ViewController {
public:
    static constexpr const char* kFormTitle = "意见反馈";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setviewinfo();
    void feedback();

    const std::shared_ptr<ui::Button>& feedbackButton() const { return feedbackButton_; }

private:
    std::shared_ptr<ui::Button> feedbackButton_;
};
