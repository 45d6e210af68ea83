#include "platform/core/ManualClock.h"
#include "platform/device/Location.h"

#include <gtest/gtest.h>

namespace device {
namespace {

TEST(CoordinateTest, DistancesMatchKnownValues) {
    struct Case {
        Coordinate from, to;
        double metres, tolerance;
    };
    const Case cases[] = {
        {{39.9, 116.4}, {39.9, 116.4}, 0.0, 1e-9},
        {{0, 0}, {1, 0}, 111195.0, 1.0},                                // one degree of a meridian
        {{0, 0}, {0, 1}, 111195.0, 1.0},                                // one degree of the equator
        {{39.908692, 116.397477}, {39.908782, 116.397477}, 10.0, 0.01}, // ten metres north
        {{0, 179.5}, {0, -179.5}, 111195.0, 1.0},                       // across the date line
        {{90, 0}, {-90, 0}, 20015114.4, 1.0},                           // pole to pole: half a great circle
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(distanceInMetres(c.from, c.to), c.metres, c.tolerance)
            << c.from.latitude << "," << c.from.longitude << " to " << c.to.latitude << "," << c.to.longitude;
        EXPECT_NEAR(distanceInMetres(c.to, c.from), c.metres, c.tolerance);
    }
}

TEST(LocationTest, AFixTakenNowCarriesTheClocksTime) {
    core::ManualClockScope time;
    time.advanceSeconds(90);
    const Location fix = Location::at({22.5, 114.0}, 8.0);
    EXPECT_EQ(fix.timestamp, core::wallNow());
    EXPECT_EQ(fix.horizontalAccuracy, 8.0);
    EXPECT_EQ(fix.coordinate, (Coordinate{22.5, 114.0}));
}

} // namespace
} // namespace device
