/*
 * Paints the wheels of row pickers and date pickers. Both split the bounds into columns and clip
 * to each one in turn. forEachShownRow hands each column every visible row rectangle together with
 * its offset, and the offset sets how strongly that row shows. A row picker supplies its widths,
 * row heights, rows and views or titles. A date picker's wheels come from its date and mode.
 */
#include "platform/ui/render/PickerPainter.h"

#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/Style.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/render/ViewRenderer.h"

#include <cairo.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui::render {

namespace {

constexpr double kColumnGap = 2;
constexpr double kDateRowHeight = 32;
const Font kRowFont = Font::systemFont(20);

// How strongly a row shows by its distance from the middle row.
double emphasisAt(int offset) {
    // Offset 1 gives 0.43, 2 gives 0.31 and 3 gives 0.19; from 4 on the floor of 0.15 holds.
    return offset == 0 ? 1.0 : std::max(0.15, 0.55 - 0.12 * std::abs(offset));
}

// Calls the row drawer for each row offset (0 is the middle row) whose rectangle meets the bounds.
void forEachShownRow(const Rect& bounds, const Rect& column, double rowHeight,
                     const std::function<void(int offset, const Rect& row)>& drawRow) {
    // A zero or negative row height cannot be divided by below, and an empty column has nothing to
    // show.
    if (rowHeight <= 0 || column.isEmpty()) {
        return;
    }
    // Rows are placed from the middle of the bounds, not of the column, so all columns line up. A
    // 216-point height with 32-point rows gives ceil(3.375) + 1 = 5, so offsets run from -5 to 5.
    const int reach = static_cast<int>(std::ceil(bounds.height() / 2 / rowHeight)) + 1;
    for (int offset = -reach; offset <= reach; ++offset) {
        const Rect row{column.x(), bounds.midY() - rowHeight / 2 + offset * rowHeight, column.width(),
                       rowHeight};
        if (row.intersects(bounds)) {
            drawRow(offset, row);
        }
    }
}

void drawRowTitle(cairo_t* cr, const std::string& title, const Rect& row, double emphasis) {
    TextLayout::Options options;
    options.width = row.width();
    options.singleLine = true;
    options.alignment = TextAlignment::Center;
    const TextLayout layout(title, kRowFont, options);
    layout.draw(cr, {row.x(), row.midY() - layout.size().height / 2}, Color::black(emphasis));
}

void drawSelectionLines(cairo_t* cr, const Rect& bounds, double rowHeight) {
    const double top = bounds.midY() - rowHeight / 2;
    hairline(cr, {bounds.minX(), top}, {bounds.maxX(), top}, style::kSeparator);
    hairline(cr, {bounds.minX(), top + rowHeight}, {bounds.maxX(), top + rowHeight}, style::kSeparator);
}

void clipTo(cairo_t* cr, const Rect& rect) {
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cr);
}

// One wheel of the date picker: the text of the row at each offset from the date's, if any.
struct DateWheel {
    // The wheel's part of the usable width, weighed against the sum of all wheels' shares.
    double share;
    std::function<std::optional<std::string>(int offset)> text;
};

int componentOf(core::WallTime date, const char* pattern) {
    // Formats the date with a one-field pattern and takes the number the text starts with.
    return static_cast<int>(core::leadingInteger(core::formatDate(date, pattern)));
}

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

int wrapped(int value, int count) {
    // Brings negative values into range, where % alone would stay negative: wrapped(-1, 24) is 23.
    return ((value % count) + count) % count;
}

std::vector<DateWheel> wheelsFor(const DatePicker& picker) {
    const core::WallTime date = picker.date();
    const int year = componentOf(date, "yyyy");
    // Clamped so the std::chrono month built below is valid.
    const int month = std::clamp(componentOf(date, "M"), 1, 12);
    const int day = componentOf(date, "d");
    const int hour = componentOf(date, "H");
    const int minute = componentOf(date, "m");
    // The number of days in the date's month, so the day wheel wraps within it. For example, day
    // 31 at offset 1 gives wrapped(31, 31) + 1 = 1.
    const auto monthDays = static_cast<unsigned>(
        std::chrono::year_month_day_last(
            std::chrono::year(year),
            std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(month))))
            .day());
    const DateWheel hours{1, [hour](int k) { return std::optional(twoDigits(wrapped(hour + k, 24))); }};
    const DateWheel minutes{1, [minute](int k) { return std::optional(twoDigits(wrapped(minute + k, 60))); }};
    switch (picker.datePickerMode()) {
    case DatePickerMode::Date:
        return {{1.3, [year](int k) { return std::optional(std::to_string(year + k)); }},
                {1, [month](int k) { return std::optional(twoDigits(wrapped(month - 1 + k, 12) + 1)); }},
                {1, [day, monthDays](int k) {
                     return std::optional(twoDigits(wrapped(day - 1 + k, static_cast<int>(monthDays)) + 1));
                 }}};
    case DatePickerMode::DateAndTime:
        return {{2.4,
                 [date](int k) {
                     // Each row shows the date moved by whole days, so weekday and month-day carry
                     // across month ends.
                     return std::optional(core::formatDate(date + std::chrono::hours(24 * k), "EEE MM-dd"));
                 }},
                hours,
                minutes};
    case DatePickerMode::Time:
    case DatePickerMode::CountDownTimer:
        break;
    }
    return {hours, minutes};
}

} // namespace

void paintPickerView(cairo_t* cr, PickerView& picker, ViewRenderer& renderer) {
    const Rect bounds = picker.bounds();
    const int components = picker.numberOfComponents();
    std::vector<double> widths;
    double total = 0;
    for (int c = 0; c < components; ++c) {
        widths.push_back(std::max(0.0, picker.widthForComponent(c)));
        total += widths.back() + (c > 0 ? kColumnGap : 0);
    }
    // Centres the columns with their gaps between them; when the total is wider than the bounds,
    // the first column starts left of them.
    double x = bounds.x() + (bounds.width() - total) / 2;
    for (int c = 0; c < components; ++c) {
        const Rect column{x, bounds.y(), widths[c], bounds.height()};
        // The position advances before a column with no rows is skipped, so that column still
        // keeps its space.
        x += widths[c] + kColumnGap;
        if (picker.numberOfRowsInComponent(c) <= 0) {
            continue;
        }
        cairo_save(cr);
        clipTo(cr, column);
        forEachShownRow(bounds, column, picker.rowHeightForComponent(c),
                        [&](int offset, const Rect& rowRect) {
                            const std::optional<int> shown = picker.rowAtOffset(offset, c);
                            if (!shown) {
                                return;
                            }
                            const int row = *shown;
                            const double emphasis = emphasisAt(offset);
                            if (const auto view = picker.viewForRow(row, c)) {
                                // The view is drawn into a group that is painted with the emphasis
                                // as alpha, so the whole view fades like a title does.
                                cairo_push_group(cr);
                                renderer.drawDetached(cr, *view, rowRect);
                                cairo_pop_group_to_source(cr);
                                cairo_paint_with_alpha(cr, emphasis);
                            } else if (const auto title = picker.titleForRow(row, c)) {
                                drawRowTitle(cr, *title, rowRect, emphasis);
                            }
                        });
        cairo_restore(cr);
    }
    // Both lines follow the first column's row height, or the picker's default height when there
    // are no columns.
    drawSelectionLines(cr, bounds, components > 0 ? picker.rowHeightForComponent(0) : PickerView::kRowHeight);
}

void paintDatePicker(cairo_t* cr, const DatePicker& picker) {
    const Rect bounds = picker.bounds();
    const std::vector<DateWheel> wheels = wheelsFor(picker);
    double shares = 0;
    for (const DateWheel& wheel : wheels) {
        shares += wheel.share;
    }
    // Ten points of margin on each side and the gaps come off first. A 320-point width with three
    // wheels leaves 296, which date mode splits 1.3 : 1 : 1 as about 116.6, 89.7 and 89.7.
    const double usable = bounds.width() - 20 - kColumnGap * (static_cast<double>(wheels.size()) - 1);
    double x = bounds.x() + 10;
    for (const DateWheel& wheel : wheels) {
        const Rect column{x, bounds.y(), usable * wheel.share / shares, bounds.height()};
        x += column.width() + kColumnGap;
        cairo_save(cr);
        clipTo(cr, column);
        forEachShownRow(bounds, column, kDateRowHeight, [&](int offset, const Rect& row) {
            if (const auto text = wheel.text(offset)) {
                drawRowTitle(cr, *text, row, emphasisAt(offset));
            }
        });
        cairo_restore(cr);
    }
    drawSelectionLines(cr, bounds, kDateRowHeight);
}

} // namespace ui::render
