/*
 * Implements the calendar's day arithmetic on std::chrono civil dates, and the month calendar's
 * views. The views are built once: a menu, seven weekday labels, and 31 day buttons that each
 * carry a dot. After that they are only hidden, recoloured and moved. showMonth, selectDate, a
 * tap, reload and placeIn all end in refresh, which asks the data source about each shown day and
 * sets the colours. It then calls layoutGrid, which places the days in seven columns starting at
 * the weekday of the month's first day. Taps reach the calendar through lambdas that capture this.
 */
#include "platform/ui/kit/MonthCalendar.h"

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace ui::kit {

namespace {

// The header's weekday names, Sunday first, in the language of the tables.
constexpr const char* kWeekdayKeys[7] = {"ui_weekday_sun", "ui_weekday_mon", "ui_weekday_tue",
                                         "ui_weekday_wed", "ui_weekday_thu", "ui_weekday_fri",
                                         "ui_weekday_sat"};
constexpr double kWeekdayRowHeight = 20;
constexpr double kMarkSize = 4;
// Deep enough that white reads on them and they on white (4.5:1).
const Color kAccent = Color::fromRGB255(46, 125, 50);
const Color kToday = Color::fromRGB255(186, 84, 0);

std::chrono::year_month_day civil(const CalendarDate& date) {
    return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
           std::chrono::day{static_cast<unsigned>(date.day)};
}

} // namespace

CalendarDate CalendarDate::today() {
    // Formats one reading of the clock, so year, month and day all come from the same instant.
    const core::WallTime now = core::wallNow();
    return {static_cast<int>(core::leadingInteger(core::formatDate(now, "yyyy"))),
            static_cast<int>(core::leadingInteger(core::formatDate(now, "M"))),
            static_cast<int>(core::leadingInteger(core::formatDate(now, "d")))};
}

std::string CalendarDate::text() const {
    char buffer[32];
    // Zero-padded, so year 987, month 3, day 5 gives "0987/03/05".
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", year, month, day);
    return buffer;
}

int CalendarDate::daysInMonth() const {
    const auto last =
        std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last;
    // chrono's last day accounts for leap years: February gives 29 in a leap year and 28
    // otherwise.
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int CalendarDate::weekday() const {
    // c_encoding is 0 for Sunday through 6 for Saturday, which matches the Sunday-first header.
    return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{civil(*this)}}.c_encoding());
}

CalendarDate CalendarDate::addingMonths(int months) const {
    // Counts months in one index so that crossing a year is one division. December plus one month
    // gives index year*12+12, which is January of the next year.
    const int index = year * 12 + (month - 1) + months;
    CalendarDate moved{index / 12, index % 12 + 1, 1};
    // The day is clamped after the target month is known: day 31 moved into a 30-day month becomes
    // 30.
    moved.day = std::min(day, moved.daysInMonth());
    return moved;
}

MonthCalendar::MonthCalendar() {
    selected_ = CalendarDate::today();
    // The shown month always keeps day 1, so its weekday is the grid's starting column.
    shown_ = {selected_.year, selected_.month, 1};
    build();
    refresh();
}

MonthCalendar::~MonthCalendar() {
    // The views may outlive the calendar inside their screen's tree: their taps must not reach it.
    previous_->removeActions();
    next_->removeActions();
    for (const auto& cell : cells_)
        cell->removeActions();
}

void MonthCalendar::build() {
    // The 300-point size holds only until placeIn sizes the menu to its container.
    menu_ = std::make_shared<View>(Rect{0, 0, 300, kMenuHeight});
    title_ = std::make_shared<Label>();
    title_->setTextAlignment(TextAlignment::Center);
    title_->setFont(Font::boldSystemFont(16));
    previous_ = std::make_shared<Button>();
    previous_->setTitle("<");
    next_ = std::make_shared<Button>();
    next_->setTitle(">");
    for (const auto& button : {previous_, next_}) {
        button->setTitleColor(kAccent);
        menu_->addSubview(button);
    }
    menu_->addSubview(title_);
    // The lambdas hold a plain this, which the destructor cuts off by removing the actions.
    previous_->addAction(ControlEventTouchUpInside, [this](Control&) { showPreviousMonth(); });
    next_->addAction(ControlEventTouchUpInside, [this](Control&) { showNextMonth(); });

    grid_ = std::make_shared<View>(Rect{0, 0, 300, 240});
    for (int i = 0; i < 7; ++i) {
        weekdays_[i] = std::make_shared<Label>();
        weekdays_[i]->setText(core::localized(kWeekdayKeys[i]));
        weekdays_[i]->setFont(Font::systemFont(11));
        weekdays_[i]->setTextAlignment(TextAlignment::Center);
        weekdays_[i]->setTextColor(kSecondaryText);
        grid_->addSubview(weekdays_[i]);
    }
    // All 31 cells exist from the start; refresh hides those past the shown month's length.
    for (int day = 1; day <= 31; ++day) {
        auto cell = std::make_shared<Button>();
        cell->setTitle(std::to_string(day));
        cell->titleLabel()->setFont(Font::systemFont(14));
        // Each lambda keeps its own day number, so tapped needs no lookup.
        cell->addAction(ControlEventTouchUpInside, [this, day](Control&) { tapped(day); });
        auto mark = std::make_shared<View>(Rect{0, 0, kMarkSize, kMarkSize});
        mark->setBackgroundColor(kAccent);
        mark->layer().setCornerRadius(kMarkSize / 2);
        // The dot ignores touches so that a tap on it still reaches the cell's button.
        mark->setUserInteractionEnabled(false);
        cell->addSubview(mark);
        grid_->addSubview(cell);
        cells_[day - 1] = cell;
        marks_[day - 1] = mark;
    }
}

void MonthCalendar::placeIn(const std::shared_ptr<View>& menuContainer,
                            const std::shared_ptr<View>& gridContainer) {
    menu_->setFrame(menuContainer->bounds());
    menuContainer->addSubview(menu_);
    grid_->setFrame(gridContainer->bounds());
    gridContainer->addSubview(grid_);
    // Refreshes after sizing so that the layout uses the containers' bounds.
    refresh();
}

void MonthCalendar::showMonth(const CalendarDate& anyDayOfMonth) {
    shown_ = {anyDayOfMonth.year, anyDayOfMonth.month, 1};
    refresh();
}

void MonthCalendar::showPreviousMonth() {
    showMonth(shown_.addingMonths(-1));
}

void MonthCalendar::showNextMonth() {
    showMonth(shown_.addingMonths(1));
}

void MonthCalendar::selectDate(const CalendarDate& date) {
    selected_ = date;
    // showMonth refreshes, so the new selection is drawn without telling the delegate.
    showMonth(date);
}

void MonthCalendar::reload() {
    refresh();
}

std::string MonthCalendar::monthTitle() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d", shown_.year, shown_.month);
    return buffer;
}

std::shared_ptr<Button> MonthCalendar::cellForDay(int day) const {
    // Cells past the month's length exist but are hidden, so they are reported as none.
    if (day < 1 || day > shown_.daysInMonth())
        return nullptr;
    return cells_[day - 1];
}

bool MonthCalendar::hasEventMark(int day) const {
    return day >= 1 && day <= shown_.daysInMonth() && hasEvent_[day - 1];
}

void MonthCalendar::tapped(int day) {
    // The selection and redraw happen before the delegate is told, so the delegate sees the
    // calendar already updated.
    selected_ = {shown_.year, shown_.month, day};
    refresh();
    if (const auto delegate = delegate_.lock())
        delegate->calendarDidDateSelected(*this, selected_);
}

void MonthCalendar::refresh() {
    title_->setText(monthTitle());
    const CalendarDate today = CalendarDate::today();
    // Locked once per refresh; if the data source is gone, no day gets a mark.
    const auto source = dataSource_.lock();
    const int days = shown_.daysInMonth();
    for (int day = 1; day <= 31; ++day) {
        const auto& cell = cells_[day - 1];
        const bool inMonth = day <= days;
        cell->setHidden(!inMonth);
        const CalendarDate date{shown_.year, shown_.month, day};
        // Only days inside the month are asked about; the others stay unmarked.
        hasEvent_[day - 1] = inMonth && source && source->calendarHaveEvent(*this, date);
        marks_[day - 1]->setHidden(!hasEvent_[day - 1]);
        const bool selected = inMonth && date == selected_;
        const bool isToday = inMonth && date == today;
        cell->setBackgroundColor(selected ? kAccent : Color::clear());
        // A selected day shows white on the accent even when it is today. Today unselected gets
        // the orange text and ring.
        cell->setTitleColor(selected ? Color::white() : (isToday ? kToday : Color::darkGray()));
        cell->layer().setBorderWidth(isToday ? 1 : 0);
        // The colour is set every time, but a width of 0 keeps the ring unseen.
        cell->layer().setBorderColor(kToday);
    }
    layoutGrid();
}

void MonthCalendar::layoutGrid() {
    const Rect menuArea = menu_->bounds();
    previous_->setFrame({0, 0, 44, menuArea.height()});
    next_->setFrame({menuArea.width() - 44, 0, 44, menuArea.height()});
    title_->setFrame({44, 0, std::max(0.0, menuArea.width() - 88), menuArea.height()});

    const Rect area = grid_->bounds();
    const double column = area.width() / 7;
    for (int i = 0; i < 7; ++i)
        weekdays_[i]->setFrame({column * i, 0, column, kWeekdayRowHeight});
    // Splits the height below the weekday row into six week rows: a grid 240 high gives (240 − 20)
    // / 6 ≈ 36.7.
    const double row = std::max(0.0, (area.height() - kWeekdayRowHeight) / kWeeks);
    const int offset = shown_.weekday();
    // The cell is the smaller of column and row less 2, leaving a gap. For 300 by 240 that is
    // min(42.9, 36.7) − 2 ≈ 34.7.
    const double side = std::min(column, row) - 2;
    for (int day = 1; day <= 31; ++day) {
        // With the first day on a Wednesday (offset 3), day 1 takes slot 3 in row 0 and day 5
        // takes slot 7, the start of row 1. Offset 6 with 31 days reaches slot 36, row 5, which is
        // why there are six rows.
        const int slot = offset + day - 1;
        const double x = column * (slot % 7) + (column - side) / 2;
        const double y = kWeekdayRowHeight + row * (slot / 7) + (row - side) / 2;
        cells_[day - 1]->setFrame({x, y, side, side});
        // A radius of half the side makes the selected fill and today's ring round.
        cells_[day - 1]->layer().setCornerRadius(side / 2);
        // The dot is centred horizontally, 2 points above the cell's bottom edge.
        marks_[day - 1]->setFrame({(side - kMarkSize) / 2, side - kMarkSize - 2, kMarkSize, kMarkSize});
    }
}

} // namespace ui::kit
