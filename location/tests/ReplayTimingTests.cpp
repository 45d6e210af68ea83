#include "location/ReplayTiming.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplayTiming, TheTablesFigureIsTheWholeReplayAndATickNeverUnderAFrame) {
    struct Row {
        std::size_t points;
        float speed;
        float length;
        float tick;
    };
    constexpr float kFrame = 1.0f / 60;
    for (const Row& row : {
             Row{50, 20, 2.5f, 0.05f},
             Row{51, 20, 0.85f, kFrame},
             Row{50, 10, 5.0f, 0.1f},
             Row{51, 10, 1.7f, 1.0f / 30},
             Row{100, 10, 100.0f / 30, 1.0f / 30},
             Row{101, 10, 2.02f, 0.02f},
             Row{300, 10, 6.0f, 0.02f},
             Row{301, 10, 301.0f / 70, kFrame},
             Row{5000, 20, 5000.0f / 140, kFrame},
             Row{0, 20, 0, kFrame},
         }) {
        EXPECT_NEAR(ReplayTiming::replayLength(row.points, row.speed), row.length, 1e-4) << row.points;
        EXPECT_NEAR(ReplayTiming::tickInterval(row.points, row.speed), row.tick, 1e-6) << row.points;
    }
    EXPECT_NEAR(ReplayTiming::holdInterval(40, 5), 1.0f / 55, 1e-6);
    EXPECT_NEAR(ReplayTiming::holdInterval(5000, 100), kFrame, 1e-6);
}

TEST(ReplayTiming, TheProgressIsTheShareOfPointsShown) {
    struct Row {
        long long index;
        std::size_t points;
        float progress;
    };
    for (const Row& row : {Row{0, 40, 0}, Row{20, 40, 0.5f}, Row{40, 40, 1}, Row{-1, 40, 0}, Row{0, 0, 0},
                           Row{3, 0, 0}, Row{5000, 5000, 1}}) {
        EXPECT_FLOAT_EQ(ReplayTiming::progress(row.index, row.points), row.progress)
            << row.index << "/" << row.points;
    }
}

} // namespace
