#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

class HourMinutePicker;
class WeekdayButtons;
namespace ui {
class Button;
class Label;
class PickerView;
} // namespace ui

// The editor of one alarm (AlarmState's edit index): its time on an hour and minute wheel and its
// days. It sends nothing: its confirm hands the time and the days to AlarmState, which the alarm
// list shows at once and sends with its save. Main thread only.
class AlarmSetViewController : public ui::ViewController {
public:
    // Laid out below the navigation bar.
    AlarmSetViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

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
};
