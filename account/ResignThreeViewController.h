#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <memory>

class QRCodeViewController;
namespace ui {
class Button;
class Label;
} // namespace ui

// The last step of registration: the new account binds its first watch by scanning its code
// ("LinkDeviceCheck"), then either chooses the relation to the child (the relation screen binds and
// leads to a new root container) or names the watch ("LinkDevice") and signs in afresh. Main thread
// only; a failed request shows nothing.
class ResignThreeViewController : public ui::ViewController,
                                  public WebServiceProtocol,
                                  public ui::AlertViewDelegate {
public:
    static constexpr int kLinkDeviceCheckTag = 0;
    static constexpr int kLinkDeviceTag = 3;
    static constexpr int kNamePromptTag = 1;

    ResignThreeViewController();
    ~ResignThreeViewController() override;

    void viewDidLoad() override;
    void qrcView();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

private:
    void showNamePrompt();

    std::shared_ptr<ui::AlertView> alerView_;
    std::shared_ptr<ui::Label> lsit_Label_;
    std::shared_ptr<ui::Button> binding_Btn_;
    std::weak_ptr<QRCodeViewController> scanner_;
};
