#pragma once

typedef struct _cairo cairo_t;

namespace ui {
class DatePicker;
class PickerView;
} // namespace ui

namespace ui::render {

class ViewRenderer;

// The wheels of a row picker: in each column the selected row across the middle between two
// lines, its neighbours above and below fading out; a row shows the delegate's view or its title.
void paintPickerView(cairo_t* cr, PickerView& picker, ViewRenderer& renderer);
// The wheels of a date picker for its mode (year, month and day; day, hour and minute; or hour and
// minute), turned to its date.
void paintDatePicker(cairo_t* cr, const DatePicker& picker);

} // namespace ui::render
