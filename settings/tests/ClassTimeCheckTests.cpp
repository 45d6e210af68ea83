/*
 * Checks the class-time rule, which tests the four times of a school day (morning start and end,
 * afternoon start and end) against the latest time home. checkWithNoonBounds first requires the
 * morning to end and the afternoon to start on the right side of 12:00, then applies the order
 * tests. classTimeCheck applies the order tests alone.
 */
#include "settings/ClassTimeCheck.h"

#include <gtest/gtest.h>

namespace {

using ClassTime::Verdict;

TEST(ClassTimeCheckTest, NoonBoundsComeFirstThenTheSevenOrderTests) {
    struct Case {
        ClassTimes times;
        std::optional<std::string> latest;
        Verdict verdict;
        const char* why;
    };
    // 12:00 itself passes both noon bounds. Equal times pass the order tests, so a 00:00 morning
    // with a 12:00 afternoon passes, and so does an afternoon that ends at the latest time home.
    const Case cases[] = {
        {{"08:00", "12:30", "13:30", "16:30"}, "18:00", Verdict::MorningEndAfterNoon, "morning ends 12:30"},
        {{"08:00", "11:30", "11:50", "16:30"},
         "18:00",
         Verdict::AfternoonStartBeforeNoon,
         "afternoon starts 11:50"},
        {{"08:00", "12:00", "12:00", "16:30"}, "18:00", Verdict::Passes, "both bounds exactly 12:00"},
        {{"08:00", "11:30", "13:30", "16:30"},
         "16:00",
         Verdict::WrongOrder,
         "afternoon ends after the latest time home"},
        {{"08:00", "11:30", "13:30", "16:30"}, std::nullopt, Verdict::Passes, "no latest time home"},
        {{"08:00", "11:30", "13:30", "16:30"}, "", Verdict::Passes, "an empty latest time home"},
        {{"08:00", "11:30", "13:30", "16:30"}, "(null)", Verdict::Passes, "a latest time home never set"},
        {{"09:00", "08:00", "13:30", "16:30"},
         std::nullopt,
         Verdict::WrongOrder,
         "the morning starts after it ends"},
        {{"00:00", "00:00", "12:00", "12:00"}, "18:30", Verdict::Passes, "a watch without class times"},
        {{"08:00", "11:30", "13:30", "18:30"},
         "18:30",
         Verdict::Passes,
         "afternoon ends at the latest time home"},
    };
    // A latest time home that is absent, empty or (null) is left out of the order tests.
    for (const Case& c : cases)
        EXPECT_EQ(ClassTime::checkWithNoonBounds(c.times, c.latest), c.verdict) << c.why;
}

TEST(ClassTimeCheckTest, WithoutTheBoundsAMorningPastNoonPassesAndTheKeysNameTheFailure) {
    // Without the noon bounds a morning that ends at 12:30 passes, but an afternoon ending at
    // 18:30, after an 18:00 latest time home, fails.
    EXPECT_TRUE(ClassTime::classTimeCheck({"07:50", "12:30", "14:00", "17:00"}, "18:00"));
    EXPECT_FALSE(ClassTime::classTimeCheck({"07:50", "11:40", "14:00", "18:30"}, "18:00"));
    EXPECT_FALSE(ClassTime::classTimeCheck({"07:50", "14:30", "14:00", "17:00"}, std::nullopt))
        << "the morning ends after the afternoon starts";
    // number reads HH:MM as hours times 100 plus minutes, so 14:05 gives 14*100+5 = 1405 and times
    // compare as integers.
    EXPECT_EQ(ClassTime::number("07:50"), 750);
    EXPECT_EQ(ClassTime::number("14:05"), 1405);
    EXPECT_STREQ(ClassTime::toastKey(Verdict::MorningEndAfterNoon), "select_morning_time");
    EXPECT_STREQ(ClassTime::toastKey(Verdict::AfternoonStartBeforeNoon), "select_afternoon_time");
    EXPECT_STREQ(ClassTime::toastKey(Verdict::WrongOrder), "select_right_time");
}

} // namespace
