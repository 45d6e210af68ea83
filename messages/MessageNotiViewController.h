#pragma once

#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "service/WebServiceProtocol.h"

#include <memory>

namespace ui {
class Button;
class Label;
class Switch;
} // namespace ui

// The account's three notification preferences: receiving pushes, their sound and their vibration.
// Saving sends "UpdateNotification"; only its Code 1 writes the settings Notification,
// NotificationSound and NotificationVibration (which the push handling reads) and closes the screen.
// Every parsed reply then shows its Message, localised. No error callback: a failed request
// changes nothing. Main thread only.
class MessageNotiViewController : public ui::ViewController, public WebServiceProtocol {
public:
    static constexpr int kUpdateNotificationTag = 0;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setviewinfo();
    void save();

    void WebServiceGetCompleted(WebService& request) override;

    // Receiving notifications, their sound, their vibration.
    const std::shared_ptr<ui::Switch>& on3() const { return on3_; }
    const std::shared_ptr<ui::Switch>& on1() const { return on1_; }
    const std::shared_ptr<ui::Switch>& on2() const { return on2_; }
    const std::shared_ptr<ui::Button>& save_Btn() const { return save_Btn_; }

private:
    std::shared_ptr<ui::Switch> addRow(double y, const std::string& captionKey, const char* setting,
                                       std::shared_ptr<ui::Label>& caption);

    std::shared_ptr<ui::Switch> on3_, on1_, on2_;
    std::shared_ptr<ui::Label> receive_new_message_, sound_Label_, ord_Label_;
    std::shared_ptr<ui::Button> save_Btn_;
    CloseOnTop closing_;
};
