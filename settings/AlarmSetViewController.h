#pragma once

#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"

#include <memory>

class HourMinutePicker;
class WeekdayButtons;
namespace ui {
class Button;
class Label;
class PickerView;
} // namespace ui

// The editor of one alarm (AlarmState's edit index) of the watch its alarm list is opened for: its
// time on an hour and minute wheel and its days. It sends nothing: its confirm hands the time and
// the days to AlarmState, which the alarm list shows at once and sends with its save. It closes
// once its watch is released. Main thread only.
class AlarmSetViewController : public ui::ViewController {
public:
    // Laid out below the navigation bar.
    explicit AlarmSetViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void confirmBtn();
    void cancelBtn();
    void setviewinfo();

    const std::shared_ptr<ui::PickerView>& pickView() const { return pickView_; }
    const std::shared_ptr<WeekdayButtons>& dayButtons() const { return dayButtons_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmBtn_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelBtn_; }

private:
    void pop();

    std::shared_ptr<ui::PickerView> pickView_;
    std::shared_ptr<HourMinutePicker> pickerData_;
    std::shared_ptr<ui::Label> weekLabel_;
    std::shared_ptr<WeekdayButtons> dayButtons_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> confirmBtn_;
    ScreenWatch watch_;
};
