#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

// The operator number and the fare and data query codes of the watch it is opened for. Saving sends
// "UpdateSmsOrder" as typed; only Code 1 writes them into the watch's favourite_info row (SmsNumber,
// SmsBalanceKey, SmsFlowKey), shows "save_suc" and closes the editor. Main thread only.
class EditPhoneViewController : public ui::ViewController, public WebServiceProtocol, public ui::TextFieldDelegate {
public:
    static constexpr int kUpdateSmsOrderTag = 0;
    static constexpr double kKeyboardShiftY = -35;

    explicit EditPhoneViewController(WatchArgument watch);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setviewinfo();
    void save();
    void touchesBegan(const ui::Touches& touches) override;

    bool textFieldShouldReturn(ui::TextField& textField) override;
    void WebServiceGetCompleted(WebService& request) override;

    const std::shared_ptr<ui::TextField>& yunyingshang() const { return yunyingshang_; }
    const std::shared_ptr<ui::TextField>& huafei() const { return huafei_; }
    const std::shared_ptr<ui::TextField>& liuliang() const { return liuliang_; }
    const std::shared_ptr<ui::Button>& saveBtn() const { return saveBtn_; }

private:
    std::shared_ptr<ui::TextField> addField(double y, const std::string& captionKey, const std::optional<std::string>& value,
                                            std::shared_ptr<ui::Label>& caption);

    DeviceModel model_;
    std::shared_ptr<ui::TextField> yunyingshang_, huafei_, liuliang_;
    std::shared_ptr<ui::Label> Operator_Label_, query_phone_Label_, quer_nstructions_Lable_;
    std::shared_ptr<ui::Button> saveBtn_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};
