#pragma once

#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class HourMinutePicker;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The two daily sleep periods of the watch its health menu is opened for, on four time buttons,
// each changed with an hour and minute picker, the quality of the last report, and the save
// ("UpdateDeviceSet" with "sleepCalculate", the switch as the health menu left it). The times live
// in the health state; a chosen time stays in its button until the save. Main thread only; failed
// requests are not reported.
class SleepViewController : public ui::ViewController, public WebServiceProtocol {
public:
    static constexpr int kSaveTag = 0;
    static constexpr int kPeriodsLength = 23;

    explicit SleepViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void timeSelectBtn(ui::Button& button);
    void confirmBtn();
    void cancelBtn();
    void saveBtn();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;

    // The button of the time (tag 1 to 4).
    const std::shared_ptr<ui::Button>& timeButton(int tag) const {
        return timeButtons_.at(static_cast<std::size_t>(tag - 1));
    }
    const std::shared_ptr<ui::PickerView>& pickView() const { return pickView_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::Label>& jieguo2Label() const { return jieguo2Label_; }
    // The sleep-quality icon.
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

private:
    std::string& sleepTime(int tag);
    void showQualityArea(bool shown);
    std::shared_ptr<WebServiceProtocol> asDelegate();

    std::array<std::shared_ptr<ui::Button>, 4> timeButtons_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::PickerView> pickView_;
    std::shared_ptr<HourMinutePicker> pickerData_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> confirmBtn_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> period1Label_;
    std::shared_ptr<ui::Label> period2Label_;
    std::shared_ptr<ui::Label> sleepLabel_;
    std::shared_ptr<ui::Label> jieguo2Label_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> saveBtn_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};
