#pragma once

#include "platform/core/Clock.h"

#include <optional>
#include <string>
#include <vector>

class PickerSheetView;

// What the picker sheet tells its caller; every operation is optional.
class PickerSheetViewDelegate {
public:
    virtual ~PickerSheetViewDelegate() = default;
    // Done on a row sheet: one text per column, none for a column without a selected row.
    virtual void actionSheetPickerViewDidSelectTitles(PickerSheetView&,
                                                      const std::vector<std::optional<std::string>>&) {}
    // Done on a date sheet.
    virtual void actionSheetPickerViewDidSelectDate(PickerSheetView&, core::WallTime) {}
    // After each row the person turns to.
    virtual void actionSheetPickerViewDidChangeRowInComponent(PickerSheetView&, int /*row*/,
                                                              int /*component*/) {}
    // Cancel: before the sheet slides away, and after.
    virtual void actionSheetPickerViewWillCancel(PickerSheetView&) {}
    virtual void actionSheetPickerViewDidCancel(PickerSheetView&) {}
};
