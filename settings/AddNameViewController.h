#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <optional>

namespace ui {
class Button;
class Label;
} // namespace ui

// The last step of adding an entry to the phone book of the watch the relation screen works for:
// after the relation screen (headType and Chenghu in the user settings) the parent types the phone
// number (required) and the short number, the entry is sent as typed ("AddContact"), the watch's
// phone book fetched again and stored, and the stack goes back to the phone book. Every reply shows
// the service's Message, localised, for 1 s. Main thread only; failed requests are not reported.
class AddNameViewController : public ui::ViewController,
                              public ui::TextFieldDelegate,
                              public WebServiceProtocol {
public:
    static constexpr int kAddContactTag = 0;
    static constexpr int kGetDeviceContactTag = 1;

    explicit AddNameViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void touchesBegan(const ui::Touches& touches) override;

    void saveButton();
    void getBabyList();
    void setviewinfo();

    bool textFieldShouldReturn(ui::TextField& textField) override;
    void WebServiceGetCompleted(WebService& request) override;

    const std::shared_ptr<ui::Label>& contactLabel() const { return contactLabel_; }
    const std::shared_ptr<ui::TextField>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::TextField>& phoneshortLabel() const { return phoneshortLabel_; }

private:
    std::shared_ptr<WebServiceProtocol> asDelegate();
    void popToPhoneBook();

    std::shared_ptr<ui::Label> contactLabel_;
    std::shared_ptr<ui::TextField> phoneLabel_;
    std::shared_ptr<ui::TextField> phoneshortLabel_;
    std::shared_ptr<ui::Button> saveButton_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};
