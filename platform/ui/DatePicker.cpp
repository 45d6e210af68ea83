/*
 * Holds a date kept within optional minimum and maximum limits through clamped. The code setters
 * change it without any event, while setDateByUser also sends ValueChanged.
 */
#include "platform/ui/DatePicker.h"

#include "platform/ui/Screen.h"

namespace ui {

DatePicker::DatePicker() : DatePicker(Rect{0, 0, Screen::shared().bounds().width(), kHeight}) {}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(core::wallNow()) {}

core::WallTime DatePicker::clamped(core::WallTime date) const {
    if (maximum_ && date > *maximum_) {
        date = *maximum_;
    }
    // The minimum is checked after the maximum, so when the minimum lies above the maximum the
    // result is the minimum.
    if (minimum_ && date < *minimum_) {
        date = *minimum_;
    }
    return date;
}

void DatePicker::setDate(core::WallTime date, bool) {
    date_ = clamped(date);
}

void DatePicker::setMinimumDate(std::optional<core::WallTime> date) {
    minimum_ = date;
    // Changing a limit clamps the current date again at once, with no event.
    date_ = clamped(date_);
}

void DatePicker::setMaximumDate(std::optional<core::WallTime> date) {
    maximum_ = date;
    date_ = clamped(date_);
}

void DatePicker::setDateByUser(core::WallTime date) {
    date_ = clamped(date);
    sendActionsForControlEvents(ControlEventValueChanged);
}

} // namespace ui
