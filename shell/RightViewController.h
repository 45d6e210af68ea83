#pragma once

#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/ViewController.h"

#include <any>
#include <memory>

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The right menu: built and loaded with the root container, which never shows it. Its buttons post
// the notifications of the screens they name; its two dots follow the poll's unread counts.
// Thread: the main thread only; so is its end. The poll's posts reach its observers on the main
// thread, queued without the poll waiting for them.
class RightViewController : public ui::ViewController {
public:
    RightViewController();
    ~RightViewController() override;

    void viewDidLoad() override;

    // Observers: the dot shows while the notification's object, read as an integer, is 1 or more.
    void refreshMessage(const std::any& object);
    void refreshSMS(const std::any& object);

    void showSettAction();
    void showBookView();
    void showWatchPhone();
    void showMessage();
    void showProblem();

    const std::shared_ptr<ui::ImageView>& messageCircle() const { return messageCircle_; }
    const std::shared_ptr<ui::ImageView>& SMSCircle() const { return SMSCircle_; }

private:
    std::shared_ptr<ui::Button> addButton(double y, const char* titleKey,
                                          void (RightViewController::*action)());
    void post(const char* name);

    std::shared_ptr<ui::ImageView> messageCircle_;
    std::shared_ptr<ui::ImageView> SMSCircle_;
    ui::MainThreadObservers observers_;
};
