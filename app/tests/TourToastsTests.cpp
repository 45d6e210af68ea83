#include "app/tour/TourToasts.h"
#include "platform/core/Clock.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/testing/Harness.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

double secondsSince(core::MonoTime start) {
    return std::chrono::duration<double>(core::monotonicNow() - start).count();
}

// Before a screen's visit the tour waits for a toast an earlier screen raised: as long as it lives
// and no longer, none at all when none shows, and at most its bound for one that outlives it.
TEST(TourToasts, TheVisitWaitsForAnEarlierToastToEndWithinItsBound) {
    struct Case {
        const char* name;
        double toast; // seconds; 0: none shown
        double bound;
        bool ended;
        double waited;
    };
    const Case cases[] = {
        {"no toast", 0, 5, true, 0},
        {"a 3-second toast", 3.0, 5, true, 3.0},
        {"a 1-second toast", 1.0, 5, true, 1.0},
        {"a toast longer than the bound", 3.0, 1, false, 1.0},
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.name);
        ui::testing::Harness harness;
        harness.show(std::make_shared<ui::ViewController>());
        if (shown.toast > 0)
            ui::kit::Toast::show("The watch is released", shown.toast);
        const core::MonoTime start = core::monotonicNow();
        EXPECT_EQ(waitUntilNoToastShows(harness, shown.bound), shown.ended);
        EXPECT_NEAR(secondsSince(start), shown.waited, 0.15);
        EXPECT_EQ(harness.findText("The watch is released") == nullptr, shown.ended);
    }
}

} // namespace
