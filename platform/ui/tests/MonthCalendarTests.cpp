/*
 * Tests CalendarDate arithmetic and the MonthCalendar. placeIn lays the calendar's header and
 * buttons into one view and its day grid into another. The calendar asks its data source which
 * days carry an event mark and tells its delegate which date was tapped. The fixture pins the time
 * zone to UTC and the harness clock to a fixed wall time, so "today" is the same on every run.
 * MarksAndChoices serves as both source and delegate, marking every day divisible by 10 and
 * counting how often it is asked. TearDown restores English because one test switches the
 * language.
 */
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/MonthCalendar.h"
#include "platform/ui/testing/Harness.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using ui::kit::CalendarDate;
using ui::kit::MonthCalendar;

class MarksAndChoices : public ui::kit::MonthCalendarDataSource, public ui::kit::MonthCalendarDelegate {
public:
    bool calendarHaveEvent(MonthCalendar&, const CalendarDate& date) override {
        ++asked;
        // In a 31-day month this marks days 10, 20 and 30.
        return date.day % 10 == 0;
    }
    void calendarDidDateSelected(MonthCalendar&, const CalendarDate& date) override {
        chosen.push_back(date);
    }

    int asked = 0;
    std::vector<CalendarDate> chosen;
};

class MonthCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Setting TZ and calling tzset before parsing keeps the parsed wall time and the day it
        // falls on independent of the machine's time zone.
        setenv("TZ", "UTC", 1);
        tzset();
        harness_.clock().setWallTime(*core::parseDate("2026/12/15 10:00:00", "yyyy/MM/dd HH:mm:ss"));
        harness_.show(screen_);
        menu_ = std::make_shared<ui::View>(ui::Rect{10, 80, 300, 40});
        grid_ = std::make_shared<ui::View>(ui::Rect{10, 120, 300, 260});
        screen_->view()->addSubview(menu_);
        screen_->view()->addSubview(grid_);
        calendar_ = std::make_unique<MonthCalendar>();
        calendar_->setDataSource(listener_);
        calendar_->setDelegate(listener_);
        // The views have to be in the screen before placeIn fills them, and runPending then lets
        // their layout happen.
        calendar_->placeIn(menu_, grid_);
        harness_.runPending();
    }
    void TearDown() override { core::Localization::setLanguage("en"); }

    ui::testing::Harness harness_;
    std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::View> menu_, grid_;
    std::shared_ptr<MarksAndChoices> listener_ = std::make_shared<MarksAndChoices>();
    // Held by unique_ptr so a test can destroy the calendar while its views stay on screen.
    std::unique_ptr<MonthCalendar> calendar_;
};

TEST(CalendarDate, MonthsAndWeekdaysFollowTheGregorianCalendar) {
    struct Row {
        CalendarDate date;
        int length;
        int weekday;
    };
    // Weekdays count from Sunday as 0, so a month starting on a Tuesday gives 2. The February rows
    // cover a leap year, a century year that is not leap and a 400-year that is.
    for (const Row& row : {Row{{2026, 12, 1}, 31, 2}, Row{{2024, 2, 1}, 29, 4}, Row{{2100, 2, 1}, 28, 1},
                           Row{{2000, 2, 1}, 29, 2}, Row{{2027, 1, 1}, 31, 5}}) {
        EXPECT_EQ(row.date.daysInMonth(), row.length) << row.date.text();
        EXPECT_EQ(row.date.weekday(), row.weekday) << row.date.text();
    }
    // Adding a month to the 31st clamps to the last day of a 28-day February.
    EXPECT_EQ(CalendarDate({2026, 1, 31}).addingMonths(1), (CalendarDate{2026, 2, 28}));
    // Going back one month from January crosses into the previous year.
    EXPECT_EQ(CalendarDate({2026, 1, 15}).addingMonths(-1), (CalendarDate{2025, 12, 15}));
    EXPECT_EQ(CalendarDate({2026, 3, 5}).text(), "2026/03/05");
}

TEST_F(MonthCalendarTest, ItOpensOnTodaysMonthWithTodaySelectedAndTheSourcesMarks) {
    EXPECT_EQ(calendar_->monthTitle(), "2026/12");
    EXPECT_EQ(calendar_->selectedDate(), (CalendarDate{2026, 12, 15}));
    EXPECT_TRUE(calendar_->hasEventMark(10));
    EXPECT_FALSE(calendar_->hasEventMark(15));
    EXPECT_NE(calendar_->cellForDay(31), nullptr);
    EXPECT_EQ(calendar_->cellForDay(32), nullptr);
    // December 2026 starts on a Tuesday: day 1 sits in the third column, day 6 in the first.
    const auto first = calendar_->cellForDay(1)->frame();
    const auto sixth = calendar_->cellForDay(6)->frame();
    EXPECT_GT(first.minX(), sixth.minX());
    EXPECT_GT(sixth.minY(), first.minY());
}

TEST_F(MonthCalendarTest, TheWeekdayHeaderIsInTheLanguageOfTheTablesSundayFirst) {
    const struct {
        const char* language;
        std::vector<std::string> names;
    } cases[] = {
        {"en", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        {"zh-Hans", {"日", "一", "二", "三", "四", "五", "六"}},
        {"zh-Hant", {"日", "一", "二", "三", "四", "五", "六"}},
    };
    for (const auto& c : cases) {
        // The calendar is built after the language is set, so its header uses that language's
        // weekday names; each name must lie to the right of the one before it, starting from
        // Sunday.
        core::Localization::setLanguage(c.language);
        const auto menu = std::make_shared<ui::View>(ui::Rect{10, 80, 300, 40});
        const auto grid = std::make_shared<ui::View>(ui::Rect{10, 120, 300, 260});
        screen_->view()->addSubview(menu);
        screen_->view()->addSubview(grid);
        MonthCalendar calendar;
        calendar.placeIn(menu, grid);
        double previousX = -1;
        for (const std::string& name : c.names) {
            const ui::View* label = harness_.findText(name, calendar.gridView().get());
            ASSERT_NE(label, nullptr) << c.language << ": " << name;
            EXPECT_GT(label->frame().minX(), previousX) << c.language << ": " << name;
            previousX = label->frame().minX();
        }
        menu->removeFromSuperview();
        grid->removeFromSuperview();
    }
}

TEST_F(MonthCalendarTest, TappingADayOfAnotherMonthSelectsItAndTellsTheDelegate) {
    // Going back a month from December shows November, so day 31 has no cell.
    harness_.tap(*calendar_->previousButton());
    EXPECT_EQ(calendar_->monthTitle(), "2026/11");
    EXPECT_TRUE(calendar_->cellForDay(31) == nullptr) << "November has 30 days";
    harness_.tap(*calendar_->cellForDay(3));

    ASSERT_EQ(listener_->chosen.size(), 1u);
    EXPECT_EQ(listener_->chosen[0], (CalendarDate{2026, 11, 3}));
    EXPECT_EQ(calendar_->selectedDate(), (CalendarDate{2026, 11, 3}));
    // Two steps forward go November → December → January and roll the year over.
    harness_.tap(*calendar_->nextButton());
    harness_.tap(*calendar_->nextButton());
    EXPECT_EQ(calendar_->monthTitle(), "2027/01");
}

TEST_F(MonthCalendarTest, ReloadAsksTheDataSourceAgain) {
    const int before = listener_->asked;
    calendar_->reload();
    // Reloading asks the source once for each of December's 31 days.
    EXPECT_EQ(listener_->asked - before, 31);
    // With the fixture's pointer reset, the test expects the calendar to find no source, so the
    // calendar must not be what keeps the source alive.
    listener_.reset();
    calendar_->reload(); // a source that is gone marks nothing
    EXPECT_FALSE(calendar_->hasEventMark(10));
}

TEST_F(MonthCalendarTest, ItsViewsOutliveItInertly) {
    const auto cell = calendar_->cellForDay(3);
    calendar_.reset();
    // Once the calendar is destroyed, a tap on a cell it left behind must reach no delegate.
    harness_.tap(*cell);
    EXPECT_TRUE(listener_->chosen.empty());
}

} // namespace
