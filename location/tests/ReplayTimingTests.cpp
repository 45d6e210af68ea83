/*
 * Checks ReplayTiming's pacing arithmetic against fixed rows: the seconds between replay ticks,
 * the repeat period of a held step button, and the share of a track already shown. An empty track
 * gives zero for each of the three.
 */
#include "location/ReplayTiming.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplayTiming, TheTableGivesTheTickPeriodAndOnlyTheFarEndIsBounded) {
    struct Row {
        std::size_t points;
        float speed;
        float tick; // seconds between two ticks
    };
    for (const Row& row : {
             // Read off the rows: up to 50 points a tick is points / speed, up to 100 points / (3
             // × speed), up to 300 points / (5 × speed), then points / (7 × speed) capped at 60 /
             // speed, so 5000 at 20 gives 3.
             Row{50, 20, 2.5f},
             Row{51, 20, 0.85f},
             Row{1, 20, 0.05f},
             Row{100, 10, 100.0f / 30},
             Row{101, 10, 2.02f},
             Row{300, 10, 6.0f},
             Row{301, 10, 301.0f / 70},
             Row{420, 10, 6.0f},
             // Past 420 points the table would pace slower than a 300-point track: 60 / speed.
             Row{421, 10, 6.0f},
             Row{5000, 20, 3.0f},
             Row{5000, 100, 0.6f},
             Row{0, 20, 0},
         }) {
        EXPECT_NEAR(ReplayTiming::tickInterval(row.points, row.speed), row.tick, 1e-5)
            << row.points << " points at speed " << row.speed;
    }
}

TEST(ReplayTiming, HoldingAStepButtonStepsEveryEleventhOfTheCountOverTheSpeed) {
    struct Row {
        std::size_t points;
        float speed;
        float period;
    };
    // The count is capped at 300 before dividing by 11 × speed, so 301 points at 20 gives 300 /
    // 220.
    for (const Row& row : {Row{40, 5, 40.0f / 55}, Row{51, 20, 51.0f / 220}, Row{300, 20, 300.0f / 220},
                           Row{301, 20, 300.0f / 220}, Row{5000, 100, 300.0f / 1100}, Row{0, 20, 0}}) {
        EXPECT_NEAR(ReplayTiming::holdInterval(row.points, row.speed), row.period, 1e-6)
            << row.points << " points at speed " << row.speed;
    }
}

TEST(ReplayTiming, TheProgressIsTheShareOfPointsShown) {
    struct Row {
        long long index;
        std::size_t points;
        float progress;
    };
    // A negative index or an empty track gives 0; an index equal to the count gives 1.
    for (const Row& row : {Row{0, 40, 0}, Row{20, 40, 0.5f}, Row{40, 40, 1}, Row{-1, 40, 0}, Row{0, 0, 0},
                           Row{3, 0, 0}, Row{5000, 5000, 1}}) {
        EXPECT_FLOAT_EQ(ReplayTiming::progress(row.index, row.points), row.progress)
            << row.index << "/" << row.points;
    }
}

} // namespace
