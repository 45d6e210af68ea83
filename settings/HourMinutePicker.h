#pragma once

#include "platform/ui/PickerView.h"
#include "settings/HourMinute.h"

#include <memory>

// The data of a time wheel: hours "00" to "23" and minutes "00" to "59", each column 60 points wide;
// a turn of a wheel changes nothing until the screen reads the selection. Shared by the power
// schedule, the alarm editor and the class-time editor.
class HourMinutePicker : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr double kComponentWidth = 60;

    // Makes the picker use this object (held by the caller) and answers it.
    static std::shared_ptr<HourMinutePicker> attach(ui::PickerView& picker);

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
    std::optional<double> widthForComponent(ui::PickerView&, int) override { return kComponentWidth; }

    // Selects, without animation, the rows of the time.
    static void preset(ui::PickerView& picker, const HourMinute& time);
    // The selected time ("%@:%@" of the two rows' texts).
    static HourMinute selected(ui::PickerView& picker);
};
