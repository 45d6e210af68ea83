#pragma once

#include "account/ApprovalWait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// Binding a watch by typing its bind number: "LinkDeviceCheck", then either the relation screen, or
// naming the watch here ("LinkDevice"); then the wait for the watch's administrator (ApprovalWait),
// and once approved the account's watch list is fetched, stored, and the screen leaves for the root
// container as resignType says. Pushed by the scanner's typed-number button, with the binding step
// the scanner's opener handed the scanner (1 a further watch, 2 the first one), which it hands on to
// the relation screen. Main thread only; the screen has no error callback, so a failed request
// changes nothing.
class AddWatchTextViewController : public ui::ViewController,
                                   public WebServiceProtocol,
                                   public ui::TextFieldDelegate,
                                   public ui::AlertViewDelegate {
public:
    // Request tags.
    static constexpr int kLinkDeviceCheckTag = 0;
    static constexpr int kGetDeviceListTag = 2;
    static constexpr int kLinkDeviceTag = 3;
    static constexpr int kApprovalPollTag = ApprovalWait::kPollTag;

    explicit AddWatchTextViewController(int bindingStep);
    ~AddWatchTextViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void willMoveToParentViewController(ui::ViewController* parent) override;
    void touchesBegan(const ui::Touches& touches) override;

    void addWatch();
    // The inline name dialog of platforms below 9.0.
    void comfire_Action();
    void cacel_Action();
    void getDeviceList();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    const std::shared_ptr<ui::TextField>& IMEITextField() const { return IMEITextField_; }
    const std::shared_ptr<ui::Label>& list_Label() const { return list_Label_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::TextField>& input_TextField() const { return input_TextField_; }
    bool isWaitingForApproval() const { return wait_.isWaiting(); }

private:
    void buildForm();
    void buildNameDialog();
    void askForName();
    void sendLinkDevice(const std::string& name, bool fromAlert);
    void startWaiting(const nlohmann::json& reply);
    void finish(const nlohmann::json& reply);
    std::shared_ptr<WebServiceProtocol> asDelegate();

    std::shared_ptr<ui::TextField> IMEITextField_;
    std::shared_ptr<ui::Label> list_Label_;
    std::shared_ptr<ui::Button> bindIng_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> prolist_Label_;
    std::shared_ptr<ui::Label> pc_List_Label_;
    std::shared_ptr<ui::TextField> input_TextField_;
    std::shared_ptr<ui::Button> cancel_Btn_;
    std::shared_ptr<ui::Button> ok_Btn_;
    std::shared_ptr<ui::AlertView> nameAlert_;
    // The binding step (editWatch) the scanner's opener asked for: an association alert answered
    // meanwhile writes another to the setting.
    const int bindingStep_;
    ApprovalWait wait_;
    CloseOnTop closing_;
};
