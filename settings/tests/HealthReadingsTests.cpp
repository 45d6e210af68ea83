/*
 * Checks, without opening any screen, how HealthReadings turns stored text into shown readings and
 * which menu rows HealthViewController gives each firmware name.
 */
#include "settings/HealthReadings.h"
#include "settings/HealthViewController.h"

#include <gtest/gtest.h>

namespace {

using Row = HealthViewController::Row;

TEST(HealthReadings, StepsGiveCaloriesAndDistance) {
    struct Case {
        std::string steps, shownSteps, calories, distance;
    };
    // The expected values fit 0.044 kcal and 0.00055 km per step, rounded to one and three
    // decimals. For example, 123 steps give 5.412, shown as 5.4, and 0.06765, shown as 0.068.
    // Empty and unparsable counts both read as zero, but only the empty one is shown as 0.
    const Case cases[] = {
        {"1", "1 steps", "0.0 kcal", "0.001 km"},         {"123", "123 steps", "5.4 kcal", "0.068 km"},
        {"9999", "9999 steps", "440.0 kcal", "5.499 km"}, {"10000", "10000 steps", "440.0 kcal", "5.500 km"},
        {"", "0 steps", "0.0 kcal", "0.000 km"},          {"abc", "abc steps", "0.0 kcal", "0.000 km"},
    };
    for (const Case& c : cases) {
        const auto texts = HealthReadings::stepTexts(c.steps, " steps", " kcal", " km");
        EXPECT_EQ(texts.steps, c.shownSteps) << c.steps;
        EXPECT_EQ(texts.calories, c.calories) << c.steps;
        EXPECT_EQ(texts.distance, c.distance) << c.steps;
    }
}

TEST(HealthReadings, HealthSleepAndSwitchTexts) {
    // Health text is quality:rate. Empty text gives 0 for both, and text with no colon is the
    // quality alone with an empty rate.
    EXPECT_EQ(HealthReadings::splitHealth("").heartRate, "0");
    EXPECT_EQ(HealthReadings::splitHealth("").sleepQuality, "0");
    EXPECT_EQ(HealthReadings::splitHealth("3:88").heartRate, "88");
    EXPECT_EQ(HealthReadings::splitHealth("3:88").sleepQuality, "3");
    EXPECT_EQ(HealthReadings::splitHealth("2").heartRate, "");
    EXPECT_EQ(HealthReadings::splitHealth("2").sleepQuality, "2");

    const struct {
        const char* quality;
        const char* key;
    } qualities[] = {{"1", "sleep_jieguo1"}, {"2", "sleep_jieguo2"}, {"3", "sleep_jieguo3"},
                     {"0", "sleep_jieguo1"}, {"7", "sleep_jieguo1"}, {"", "sleep_jieguo1"}};
    // Only qualities 1 to 3 have their own key; anything else, empty included, falls back to
    // sleep_jieguo1.
    for (const auto& q : qualities)
        EXPECT_EQ(HealthReadings::sleepQualityKey(q.quality), q.key) << q.quality;

    EXPECT_EQ(HealthReadings::switchState(""), "0");
    EXPECT_EQ(HealthReadings::switchState("(null)"), "0");
    EXPECT_EQ(HealthReadings::switchState("1"), "1");
    // The first field is the switch and the rest are the periods; empty text gives the default
    // periods.
    const auto stored = HealthReadings::splitSleep("1|22:00-07:00|12:30-14:00");
    EXPECT_EQ(stored.sleepSwitch, "1");
    EXPECT_EQ(stored.periods, "22:00-07:00|12:30-14:00");
    EXPECT_EQ(HealthReadings::splitSleep("").periods, "00:00-08:00|13:00-14:00");
    EXPECT_EQ(HealthReadings::splitSleep("null").sleepSwitch, "0");
}

TEST(HealthMenu, RowsOverFirmware) {
    const struct {
        const char* firmware;
        std::vector<Row> rows;
    } cases[] = {
        {"QMR_T6_E2_VORTELIK_1895", {}},
        {"K5_TP_VORTELIK_V2", {Row::Step}},
        {"K3_V2.1.4", {Row::Step, Row::Sleep}},
        {"", {Row::Step, Row::Sleep}},
        {"K3_1895", {Row::Step, Row::Sleep, Row::Heart}},
        // Heart rate without the motion sensor: the rows it has, not a sleep row.
        {"K7_VORTELIK_1895", {Row::Step, Row::Heart}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HealthViewController::rowsForFirmware(c.firmware), c.rows) << c.firmware;
}

} // namespace
