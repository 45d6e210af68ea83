/*
 * Serves a two-wheel hour and minute picker and moves times into and out of its selection; attach
 * sets it up, and the caller keeps the object it returns.
 */
#include "settings/HourMinutePicker.h"

std::shared_ptr<HourMinutePicker> HourMinutePicker::attach(ui::PickerView& picker) {
    auto data = std::make_shared<HourMinutePicker>();
    picker.setDataSource(data);
    picker.setDelegate(data);
    picker.reloadAllComponents();
    return data;
}

int HourMinutePicker::numberOfRowsInComponent(ui::PickerView&, int component) {
    return component == 0 ? HourMinute::kHours : HourMinute::kMinutes;
}

std::optional<std::string> HourMinutePicker::titleForRow(ui::PickerView&, int row, int component) {
    // A row outside its wheel's range gets no title.
    if (row < 0 || row >= (component == 0 ? HourMinute::kHours : HourMinute::kMinutes))
        return std::nullopt;
    return HourMinute::twoDigits(row);
}

void HourMinutePicker::preset(ui::PickerView& picker, const HourMinute& time) {
    picker.selectRow(time.hour, 0, false);
    picker.selectRow(time.minute, 1, false);
}

HourMinute HourMinutePicker::selected(ui::PickerView& picker) {
    // A negative selected row counts as row 0.
    return {std::max(0, picker.selectedRowInComponent(0)), std::max(0, picker.selectedRowInComponent(1))};
}
