#pragma once

#include "platform/ui/Types.h"

#include <array>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

namespace ui::kit {

class MonthCalendar;

// A day of the proleptic Gregorian calendar, in local time.
struct CalendarDate {
    int year = 2000;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to the month's length

    // Today, from the clock (virtual time in tests).
    static CalendarDate today();
    // "yyyy/MM/dd".
    std::string text() const;
    int daysInMonth() const;
    // 0 Sunday to 6 Saturday.
    int weekday() const;
    // The same day of the month before or after, clamped to its length.
    CalendarDate addingMonths(int months) const;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Which days carry an event mark. Asked for every day shown, at each reload and month change.
class MonthCalendarDataSource {
public:
    virtual ~MonthCalendarDataSource() = default;
    virtual bool calendarHaveEvent(MonthCalendar&, const CalendarDate&) { return false; }
};

class MonthCalendarDelegate {
public:
    virtual ~MonthCalendarDelegate() = default;
    // A day of the shown month was tapped; it is now the selected day.
    virtual void calendarDidDateSelected(MonthCalendar&, const CalendarDate&) {}
};

// A month calendar in two views that a screen places where its layout wants them: the month menu
// (the shown month's title between previous and next buttons) and the month grid (a row of weekday
// names, then the days, Sunday first). Today is ringed, the selected day filled, and a day with an
// event has a dot beneath its number. It starts on today's month with today selected. The data
// source and the delegate are held weakly. Main thread only.
class MonthCalendar {
public:
    static constexpr double kMenuHeight = 40;
    static constexpr int kWeeks = 6;

    MonthCalendar();
    ~MonthCalendar();
    MonthCalendar(const MonthCalendar&) = delete;
    MonthCalendar& operator=(const MonthCalendar&) = delete;

    const std::shared_ptr<View>& menuView() const { return menu_; }
    const std::shared_ptr<View>& gridView() const { return grid_; }
    // Sizes the menu and the grid to fill the two containers and adds them.
    void placeIn(const std::shared_ptr<View>& menuContainer, const std::shared_ptr<View>& gridContainer);

    void setDataSource(std::weak_ptr<MonthCalendarDataSource> source) { dataSource_ = std::move(source); }
    void setDelegate(std::weak_ptr<MonthCalendarDelegate> delegate) { delegate_ = std::move(delegate); }

    // The shown month (its day is 1).
    CalendarDate shownMonth() const { return shown_; }
    void showMonth(const CalendarDate& anyDayOfMonth);
    void showPreviousMonth();
    void showNextMonth();
    const CalendarDate& selectedDate() const { return selected_; }
    // Selects the day and shows its month; the delegate is not told.
    void selectDate(const CalendarDate& date);
    // Asks the data source again and redraws the marks.
    void reload();

    // The month's title in the menu, "yyyy/MM".
    std::string monthTitle() const;
    const std::shared_ptr<Button>& previousButton() const { return previous_; }
    const std::shared_ptr<Button>& nextButton() const { return next_; }
    // The cell of a day of the shown month; none for another month's day.
    std::shared_ptr<Button> cellForDay(int day) const;
    bool hasEventMark(int day) const;

private:
    void build();
    void layoutGrid();
    void refresh();
    void tapped(int day);

    std::shared_ptr<View> menu_;
    std::shared_ptr<View> grid_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Button> previous_;
    std::shared_ptr<Button> next_;
    std::array<std::shared_ptr<Label>, 7> weekdays_;
    std::array<std::shared_ptr<Button>, 31> cells_;
    std::array<std::shared_ptr<View>, 31> marks_;
    std::array<bool, 31> hasEvent_{};
    CalendarDate shown_;
    CalendarDate selected_;
    std::weak_ptr<MonthCalendarDataSource> dataSource_;
    std::weak_ptr<MonthCalendarDelegate> delegate_;
};

} // namespace ui::kit
