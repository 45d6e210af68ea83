#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"
#include "settings/HourMinutePicker.h"

#include <functional>
#include <memory>

// The panel at the bottom of a screen in which one time is picked: a bar with "cancel" and "OK"
// over an hour and minute wheel. Hidden until a screen opens it; the picker's tag tells the screen
// which of its times is being picked. Main thread only.
class TimePickerPanel : public ui::View {
public:
    static constexpr double kBarHeight = 44;
    static constexpr double kHeight = kBarHeight + ui::PickerView::kHeight;

    // A panel across the bottom of a view of the given size.
    explicit TimePickerPanel(ui::Size within);

    const std::shared_ptr<ui::PickerView>& pickView() const { return pickView_; }
    const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<ui::Button>& confirmBtn() const { return confirmBtn_; }

    // Shows the panel for the time of the tag, preset to the time.
    void openFor(int tag, const HourMinute& preset);
    void close() { setHidden(true); }
    int pickingTag() const { return pickView_->tag(); }
    HourMinute selected() const { return HourMinutePicker::selected(*pickView_); }

private:
    std::shared_ptr<ui::PickerView> pickView_;
    std::shared_ptr<HourMinutePicker> data_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> confirmBtn_;
};
