#pragma once

#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class PickerView;
} // namespace ui
class HourMinutePicker;

// The home settings of the watch it is opened for: the latest time by which the child should be home
// (never earlier than the afternoon class end) and the home address with the way to the home place
// picker. The time is sent with "UpdateDevice" and stored, as it was sent, into that watch's record
// once the service accepts it; only then does the screen say so and close (once it is the top screen
// again, when the parent has gone on to the home picker meanwhile). A refusal or a failed request
// leaves it open with save enabled. Main thread only.
class XiaoquSetViewController : public ui::ViewController, public WebServiceProtocol {
public:
    static constexpr int kSaveTag = 0;

    explicit XiaoquSetViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void timeBtn();
    void confirmBtn();
    void cancelBtn();
    void saveBtn();
    void xiaoquBtn();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;

    const std::shared_ptr<ui::Button>& timeButton() const { return timeBtn_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveBtn_; }
    const std::shared_ptr<ui::Button>& addressButton() const { return xiaoquBtn_; }
    const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::PickerView>& pickView() const { return pickView_; }

private:
    void reloadRecords();
    std::shared_ptr<WebServiceProtocol> asDelegate();

    ScreenWatch watch_;
    DeviceModel deviceModel_;
    DeviceSetModel model_;
    // The time of the save in flight, stored when the service accepts it.
    std::string sentTime_;
    CloseOnTop closing_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> timeBtn_;
    std::shared_ptr<ui::Label> addressLabel_;
    std::shared_ptr<ui::Button> xiaoquBtn_;
    std::shared_ptr<ui::Button> saveBtn_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::PickerView> pickView_;
    std::shared_ptr<HourMinutePicker> pickerData_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> confirmBtn_;
};
