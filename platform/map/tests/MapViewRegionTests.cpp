/*
 * Checks how the map view turns a requested coordinate region into what it shows. It fits the span
 * to the 320 by 400 point view, clamps zoom between the closest zoom and the whole projected
 * world, and ignores invalid input. It also covers when the will/did-change events arrive,
 * animation, fitting a region set before the view has a frame, the scale view and point
 * conversion. Most tests first set kWatchSpan around kDefaultPoint, then read back the span, the
 * centre, visibleMapRect or the viewport.
 */
#include "platform/map/Projection.h"
#include "platform/map/ScaleView.h"
#include "platform/map/tests/MapFixture.h"
#include "platform/ui/ViewAnimation.h"

#include <gtest/gtest.h>

namespace map {
namespace {

using testing::MapFixture;
using Events = std::vector<std::string>;

const Coordinate kDefaultPoint{39.908692, 116.397477};
const CoordinateSpan kWatchSpan{0.006, 0.006};

class MapViewRegionTest : public MapFixture {};

// Width over height of a map rect. For the shown rect this must equal the view's proportions, 320
// over 400, which is 0.8.
double aspect(const MapRect& rect) {
    return rect.size.width / rect.size.height;
}

TEST_F(MapViewRegionTest, ARegionIsWidenedToTheViewsProportionsAroundItsCentre) {
    struct Case {
        CoordinateSpan asked;
        bool widerThanTall;
    };
    // 320 by 400 points: a square span at 40 degrees north is taller than the view and gains
    // longitude; a flat span gains latitude.
    for (const Case& c : {Case{kWatchSpan, false}, Case{{0.006, 0.02}, true}}) {
        map->setRegion({kDefaultPoint, c.asked});
        const CoordinateRegion shown = map->region();
        EXPECT_NEAR(shown.center.latitude, kDefaultPoint.latitude, 1e-9);
        EXPECT_NEAR(shown.center.longitude, kDefaultPoint.longitude, 1e-9);
        EXPECT_NEAR(aspect(map->visibleMapRect()), kMapWidth / kMapHeight, 1e-9);
        // A span flatter than the view keeps its longitude span exactly and has its latitude
        // widened. Any other span keeps its latitude and has its longitude widened.
        if (c.widerThanTall) {
            EXPECT_NEAR(shown.span.longitudeDelta, c.asked.longitudeDelta, 1e-12);
            EXPECT_GT(shown.span.latitudeDelta, c.asked.latitudeDelta);
        } else {
            EXPECT_NEAR(shown.span.latitudeDelta, c.asked.latitudeDelta, 1e-8);
            EXPECT_GT(shown.span.longitudeDelta, c.asked.longitudeDelta);
        }
        EXPECT_EQ(map->span(), shown.span);
        // regionThatFits must compute the same widened span as setRegion, without applying it.
        const CoordinateRegion fits = map->regionThatFits({kDefaultPoint, c.asked});
        EXPECT_NEAR(fits.span.longitudeDelta, shown.span.longitudeDelta, 1e-12);
    }
}

TEST_F(MapViewRegionTest, ZoomingLikeTheScreensHalvesAndDoublesAroundTheCentre) {
    map->setRegion({kDefaultPoint, kWatchSpan});
    const CoordinateSpan start = map->span();
    // In: half of the span read back, twice.
    for (int step = 0; step < 2; ++step) {
        const CoordinateSpan now = map->span();
        map->setRegion({map->centerCoordinate(), {now.latitudeDelta / 2, now.longitudeDelta / 2}});
    }
    EXPECT_NEAR(map->span().longitudeDelta, start.longitudeDelta / 4, 1e-12);
    EXPECT_NEAR(map->span().latitudeDelta, start.latitudeDelta / 4, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().latitude, kDefaultPoint.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, kDefaultPoint.longitude, 1e-9);

    // Out until the world is shown: the span stops growing at the size of the projected world.
    for (int step = 0; step < 40; ++step) {
        const CoordinateSpan now = map->span();
        map->setRegion({map->centerCoordinate(), {now.latitudeDelta * 2, now.longitudeDelta * 2}});
    }
    EXPECT_NEAR(map->visibleMapRect().size.height, kWorldSize, 1e-3);
    EXPECT_LE(map->span().longitudeDelta, 360);
    EXPECT_GT(map->span().latitudeDelta, 60) << "enough for the screens' 60-degree test";
    EXPECT_GE(map->visibleMapRect().minY(), 0);

    // In to the closest zoom and no further.
    map->setRegion({kDefaultPoint, {1e-9, 1e-9}});
    EXPECT_DOUBLE_EQ(map->viewport().mapPointsPerPoint(), MapView::kMinimumMapPointsPerPoint);
}

TEST_F(MapViewRegionTest, AnInvalidRegionOrCentreLeavesTheMapAsItWas) {
    map->setRegion({kDefaultPoint, kWatchSpan});
    harness.runPending();
    delegate->take();
    const MapRect before = map->visibleMapRect();
    // Each of these is ignored: a latitude beyond 90, a longitude beyond 180, a negative span, a
    // NaN centre and an infinite rect. The rect and the event list stay as they were.
    map->setRegion({{95.5, 116.4}, kWatchSpan});
    map->setRegion({{39.9, 200}, kWatchSpan});
    map->setRegion({kDefaultPoint, {-1, 0.006}});
    map->setCenterCoordinate({NAN, 0});
    map->setVisibleMapRect({{INFINITY, 0}, {1, 1}});
    harness.runPending();
    EXPECT_EQ(map->visibleMapRect(), before);
    EXPECT_EQ(delegate->take(), Events{});
}

TEST_F(MapViewRegionTest, AChangeAtOnceIsReportedBeforeAndOnTheNextTurn) {
    map->setRegion({kDefaultPoint, kWatchSpan});
    // The will-change event is reported synchronously, and the did-change event only once pending
    // work runs.
    EXPECT_EQ(delegate->take(), Events{"will change at once"});
    harness.runPending();
    EXPECT_EQ(delegate->take(), Events{"did change at once"});

    // Setting the same region again produces neither event.
    map->setRegion({kDefaultPoint, kWatchSpan}); // nothing to change
    harness.runPending();
    EXPECT_EQ(delegate->take(), Events{});
}

TEST_F(MapViewRegionTest, AnAnimatedChangeShowsItsEndAtOnceAndEndsAfterItsDuration) {
    ui::ViewAnimation::clearRecorded();
    // An animated change reports only its will-change at once, yet the centre already reads as the
    // end value. Exactly one animation is recorded, and it lasts kRegionAnimationDuration.
    map->setRegion(CoordinateRegion::withDistance(kDefaultPoint, 600, 600), true);
    EXPECT_EQ(delegate->take(), Events{"will change animated"});
    EXPECT_NEAR(map->centerCoordinate().latitude, kDefaultPoint.latitude, 1e-9);
    ASSERT_EQ(ui::ViewAnimation::recorded().size(), 1u);
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::recorded().front().duration, MapView::kRegionAnimationDuration);

    // Nothing is reported 0.01 seconds before the duration ends. After another 0.02 seconds the
    // did-change event arrives.
    harness.advance(MapView::kRegionAnimationDuration - 0.01);
    EXPECT_EQ(delegate->take(), Events{});
    harness.advance(0.02);
    EXPECT_EQ(delegate->take(), Events{"did change animated"});
}

TEST_F(MapViewRegionTest, AMapReleasedBeforeItsEventsAreDeliveredTellsNothing) {
    // Events queued by an animated change, a centre move and an added annotation must all be
    // dropped once the map is removed and released before settling.
    map->setRegion({kDefaultPoint, kWatchSpan}, true);
    map->setCenterCoordinate({31.2304, 121.4737});
    map->addAnnotation(std::make_shared<PointAnnotation>(kDefaultPoint, "watch"));
    delegate->take();
    map->removeFromSuperview();
    map.reset();
    harness.settle();
    EXPECT_EQ(delegate->take(), Events{});
}

TEST_F(MapViewRegionTest, TheScaleShowsARoundDistanceForTheZoom) {
    map->setRegion({kDefaultPoint, kWatchSpan});
    map->setShowsScale(true);
    ASSERT_NE(map->scaleView(), nullptr);
    // Metres per point at the centre's latitude. The bar length times this value gives the
    // distance the bar stands for.
    const double metresPerPoint = 1 / map->viewport().pointsPerMetreAtLatitude(kDefaultPoint.latitude);
    // At kWatchSpan the text rounds to 100 m, and the bar is exactly 100 m long. The text must
    // also be found in the view tree.
    EXPECT_EQ(map->scaleView()->text(), "100 m");
    EXPECT_NEAR(map->scaleView()->barLength() * metresPerPoint, 100, 1e-6);
    EXPECT_NE(harness.findText("100 m"), nullptr);

    // A 2-degree span gives 50 km, and the bar never exceeds kMaximumBarLength.
    map->setRegion({kDefaultPoint, {2, 2}});
    EXPECT_EQ(map->scaleView()->text(), "50 km");
    EXPECT_LE(map->scaleView()->barLength(), ScaleView::kMaximumBarLength);

    // Turning the scale off removes the scale view and its text from the tree.
    map->setShowsScale(false);
    EXPECT_EQ(map->scaleView(), nullptr);
    EXPECT_EQ(harness.findText("50 km"), nullptr);
}

TEST_F(MapViewRegionTest, MovingTheCentreKeepsTheSpan) {
    map->setRegion({kDefaultPoint, kWatchSpan});
    const double width = map->visibleMapRect().size.width;
    // A new centre moves the map without zooming, so the width in map points is unchanged.
    map->setCenterCoordinate({31.2304, 121.4737});
    EXPECT_NEAR(map->centerCoordinate().latitude, 31.2304, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, 121.4737, 1e-9);
    EXPECT_DOUBLE_EQ(map->visibleMapRect().size.width, width);
}

TEST_F(MapViewRegionTest, ARegionSetBeforeTheViewHasASizeIsFittedWhenTheSizeComes) {
    // A view without a frame has no proportions to fit to, so it keeps the asked span exactly.
    auto unsized = std::make_shared<MapView>();
    unsized->setRegion({kDefaultPoint, kWatchSpan});
    EXPECT_NEAR(unsized->span().latitudeDelta, 0.006, 1e-9);
    EXPECT_NEAR(unsized->span().longitudeDelta, 0.006, 1e-12);

    // Once the view gets the fixture map's frame, the stored region is fitted, and the result must
    // equal the fixture map fitted to the same region.
    unsized->setFrame({0, 0, kMapWidth, kMapHeight});
    map->setRegion({kDefaultPoint, kWatchSpan});
    EXPECT_EQ(unsized->visibleMapRect(), map->visibleMapRect());
}

TEST_F(MapViewRegionTest, ASizeChangeKeepsTheCentreAndTheScale) {
    map->setRegion({kDefaultPoint, kWatchSpan});
    const double scale = map->viewport().mapPointsPerPoint();
    const CoordinateSpan span = map->span();
    // Halving the height keeps map points per point and the centre. The longitude span stays the
    // same and the latitude span halves.
    map->setFrame({0, 0, kMapWidth, kMapHeight / 2});
    EXPECT_DOUBLE_EQ(map->viewport().mapPointsPerPoint(), scale);
    EXPECT_NEAR(map->centerCoordinate().latitude, kDefaultPoint.latitude, 1e-9);
    EXPECT_NEAR(map->span().longitudeDelta, span.longitudeDelta, 1e-12);
    EXPECT_NEAR(map->span().latitudeDelta, span.latitudeDelta / 2, 1e-8);
}

TEST_F(MapViewRegionTest, PointsAndCoordinatesConvertThroughTheProjection) {
    map->setRegion({kDefaultPoint, kWatchSpan});
    // The region's centre maps to the middle of the view, 160 by 200.
    const ui::Point middle = map->convertCoordinateToPointToView(kDefaultPoint, map.get());
    EXPECT_NEAR(middle.x, kMapWidth / 2, 1e-6);
    EXPECT_NEAR(middle.y, kMapHeight / 2, 1e-6);

    // North is up and east is right.
    const Coordinate above = map->convertPointToCoordinateFromView({160, 100}, map.get());
    EXPECT_GT(above.latitude, kDefaultPoint.latitude);
    EXPECT_NEAR(above.longitude, kDefaultPoint.longitude, 1e-9);
    const Coordinate right = map->convertPointToCoordinateFromView({300, 200}, map.get());
    EXPECT_GT(right.longitude, kDefaultPoint.longitude);

    // A corner of the view is a corner of the region.
    const Coordinate topLeft = map->convertPointToCoordinateFromView({0, 0}, map.get());
    EXPECT_NEAR(topLeft.longitude, kDefaultPoint.longitude - map->span().longitudeDelta / 2, 1e-9);

    // Through the window, where the map may stand elsewhere.
    map->setFrame({0, 60, kMapWidth, kMapHeight});
    harness.runPending();
    const ui::Point inWindow = map->convertCoordinateToPointToView(kDefaultPoint, nullptr);
    const ui::Point expected = map->convertPointToView({kMapWidth / 2, kMapHeight / 2}, nullptr);
    EXPECT_NEAR(inWindow.x, expected.x, 1e-6);
    EXPECT_NEAR(inWindow.y, expected.y, 1e-6);
    const Coordinate back = map->convertPointToCoordinateFromView(inWindow, nullptr);
    EXPECT_NEAR(back.latitude, kDefaultPoint.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, kDefaultPoint.longitude, 1e-9);
}

} // namespace
} // namespace map
