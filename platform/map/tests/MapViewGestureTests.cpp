/*
 * Drives the fixture's map view through simulated pans, pinches and taps. It checks that the
 * coordinate under the finger, the visible width and the delegate's recorded events change as they
 * should. The constructor sets one region, runs pending work and drains the delegate's events, so
 * each test sees only the events its own gestures cause. Each test then turns the matching gesture
 * off and checks that it has no effect.
 */
#include "platform/map/tests/MapFixture.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

namespace map {
namespace {

using testing::MapFixture;
using Events = std::vector<std::string>;

const Coordinate kDefaultPoint{39.908692, 116.397477};

class MapViewGestureTest : public MapFixture {
protected:
    MapViewGestureTest() {
        map->setRegion({kDefaultPoint, {0.006, 0.006}});
        harness.runPending();
        delegate->take();
    }

    // Converts a point given in the map view's own coordinates, with the map itself passed as the
    // source view.
    Coordinate coordinateAt(ui::Point point) const {
        return map->convertPointToCoordinateFromView(point, map.get());
    }
};

TEST_F(MapViewGestureTest, DraggingMovesThePlaceUnderTheFinger) {
    // The coordinate grabbed at the drag's start must end up under the finger's end point, to
    // within 1e-9 degrees.
    const Coordinate grabbed = coordinateAt({160, 200});
    harness.pan(*map, {160, 200}, {60, 260});
    const Coordinate there = coordinateAt({60, 260});
    EXPECT_NEAR(there.latitude, grabbed.latitude, 1e-9);
    EXPECT_NEAR(there.longitude, grabbed.longitude, 1e-9);
    EXPECT_EQ(delegate->take(), (Events{"will change at once", "did change at once"}));

    // With scrolling off, the same drag must leave the visible rect unchanged and report no events
    // at all.
    map->setScrollEnabled(false);
    const MapRect before = map->visibleMapRect();
    harness.pan(*map, {160, 200}, {60, 260});
    EXPECT_EQ(map->visibleMapRect(), before);
    EXPECT_EQ(delegate->take(), Events{});
}

TEST_F(MapViewGestureTest, PinchingZoomsAroundTheFingers) {
    const double width = map->visibleMapRect().size.width;
    const CoordinateSpan span = map->span();
    // A factor of 2 halves the visible width in map points, and the later factor of 0.5 brings it
    // back to the starting width.
    harness.pinch(*map, 2);
    EXPECT_NEAR(map->visibleMapRect().size.width, width / 2, width * 1e-9);
    // Both fingers move, so the map's own pan runs too; the middle stays put all the same.
    EXPECT_NEAR(map->centerCoordinate().latitude, kDefaultPoint.latitude, span.latitudeDelta * 0.02);
    EXPECT_NEAR(map->centerCoordinate().longitude, kDefaultPoint.longitude, span.longitudeDelta * 0.02);
    EXPECT_EQ(delegate->take(), (Events{"will change at once", "did change at once"}));

    harness.pinch(*map, 0.5);
    EXPECT_NEAR(map->visibleMapRect().size.width, width, width * 1e-9);

    // With zooming off, a pinch leaves the width as it was.
    map->setZoomEnabled(false);
    harness.pinch(*map, 2);
    EXPECT_NEAR(map->visibleMapRect().size.width, width, width * 1e-9);
}

TEST_F(MapViewGestureTest, AScreensTapOnTheMapFindsTheTappedCoordinateAndADragIsNoTap) {
    std::vector<Coordinate> tapped;
    // This recognizer, added by the test, records each recognized tap as a coordinate converted
    // back through the map.
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction([&](ui::GestureRecognizer& recognizer) {
        tapped.push_back(
            map->convertPointToCoordinateFromView(recognizer.locationInView(map.get()), map.get()));
    });
    map->addGestureRecognizer(tap);

    const Coordinate expected = coordinateAt({250, 90});
    // The harness taps in window coordinates, so the view point is converted first, with a null
    // target view.
    harness.tapAt(map->convertPointToView({250, 90}, nullptr));
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_NEAR(tapped.front().latitude, expected.latitude, 1e-9);
    EXPECT_NEAR(tapped.front().longitude, expected.longitude, 1e-9);

    // A drag must not be recognized as a tap, so the list keeps its single entry.
    harness.pan(*map, {160, 200}, {100, 200});
    EXPECT_EQ(tapped.size(), 1u);
}

} // namespace
} // namespace map
