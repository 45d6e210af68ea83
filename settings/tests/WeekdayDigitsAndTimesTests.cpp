/*
 * Checks two text formats the settings screens use. Weekday digit strings hold one digit from 1 to
 * 7 per chosen day, in ascending order. Hour-minute times are either clamped into picker rows or
 * validated strictly.
 */
#include "settings/HourMinute.h"
#include "settings/WeekdayDigits.h"

#include <gtest/gtest.h>

namespace {

TEST(WeekdayDigitsTest, WritesTheChosenDaysInOrderAndReadsOnlyDigitsOneToSeven) {
    EXPECT_EQ(WeekdayDigits::fromDays({true, false, true, false, false, false, true}), "137");
    EXPECT_EQ(WeekdayDigits::fromDays({}), "");
    const WeekdayDigits::Days read = WeekdayDigits::days("0718x3");
    const WeekdayDigits::Days expected{true, false, true, false, false, false, true};
    EXPECT_EQ(read, expected) << "0, 8 and x name no day";
    // Parsing and then writing sorts the digits, so any order comes back ascending.
    EXPECT_EQ(WeekdayDigits::fromDays(WeekdayDigits::days("7531")), "1357");
}

TEST(HourMinuteTest, PresetRowsStayInsideThePicker) {
    struct Case {
        const char* stored;
        int hour;
        int minute;
    };
    // Out-of-range parts clamp to 0..23 and 0..59. Without a colon the whole number counts as the
    // hour, so 0730 gives 23:00; a missing minute gives 0.
    const Case cases[] = {
        {"07:30", 7, 30}, {"23:59", 23, 59}, {"7:5", 7, 5},  {"25:75", 23, 59}, {"-3:-1", 0, 0},
        {"0730", 23, 0},  {"abc", 0, 0},     {"12:", 12, 0}, {"", 0, 0},        {"(null)", 0, 0},
    };
    for (const Case& c : cases) {
        const HourMinute rows = HourMinute::rowsFor(c.stored);
        EXPECT_EQ(rows.hour, c.hour) << c.stored;
        EXPECT_EQ(rows.minute, c.minute) << c.stored;
    }
    EXPECT_EQ((HourMinute{22, 5}.text()), "22:05");
}

TEST(HourMinuteTest, OnlyTwoDigitHoursAndMinutesInRangeAreTimes) {
    for (const char* time : {"00:00", "23:59", "07:30"})
        EXPECT_TRUE(HourMinute::isTime(time)) << time;
    for (const char* other : {"24:00", "12:60", "7:30", "07:3", "07-30", "", "(null)", "ab:cd"})
        EXPECT_FALSE(HourMinute::isTime(other)) << other;
}

} // namespace
