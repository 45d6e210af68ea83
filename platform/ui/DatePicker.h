#pragma once

#include "platform/core/Clock.h"
#include "platform/ui/Control.h"

#include <optional>

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// Wheels for a date, a time or both, 216 points high. Its date stays within the minimum and
// maximum dates; a turn of the wheels by the person sends ValueChanged.
class DatePicker : public Control {
public:
    static constexpr double kHeight = 216;

    DatePicker();
    explicit DatePicker(const Rect& frame);

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode) { mode_ = mode; }
    core::WallTime date() const { return date_; }
    // By code: kept within the limits, no event.
    void setDate(core::WallTime date, bool animated = false);
    std::optional<core::WallTime> minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<core::WallTime> date);
    std::optional<core::WallTime> maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<core::WallTime> date);

    // What a turn of the wheels does: the date (within the limits) and ValueChanged.
    void setDateByUser(core::WallTime date);

private:
    core::WallTime clamped(core::WallTime date) const;

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    core::WallTime date_;
    std::optional<core::WallTime> minimum_;
    std::optional<core::WallTime> maximum_;
};

} // namespace ui
