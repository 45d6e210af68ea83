/*
 * Tests the map's user location annotation against a provider that reports a fixed fix, installed
 * in the shared location services. Before each test, authorization is granted, the map is centred
 * on kPhone and startup events are drained. A fix reaches the map only when pending work runs, so
 * moveThePhone injects a fix and then runs that work. The tests cover when the annotation joins
 * and leaves the list, the shifted map frame, following mode and how a drag ends it, a delegate
 * that moves the map from its update callback, and denied authorization.
 */
#include "platform/device/LocationServices.h"
#include "platform/map/MapFrame.h"
#include "platform/map/StandardAnnotationView.h"
#include "platform/map/UserLocation.h"
#include "platform/map/tests/MapFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace map {
namespace {

using testing::MapFixture;
using Events = std::vector<std::string>;
using Status = device::LocationAuthorizationStatus;

// Outside the area of the shifted map frame, so that a fix is shown where it is.
const Coordinate kPhone{48.85, 2.35};

// Provider whose current fix is always kPhone, whatever fixes are injected later.
class FixedProvider : public device::LocationProvider {
public:
    std::optional<device::Location> currentFix() const override { return device::Location::at(kPhone); }
};

class MapViewUserLocationTest : public MapFixture {
protected:
    MapViewUserLocationTest() {
        services().setProvider(std::make_shared<FixedProvider>());
        services().setAuthorizationStatus(Status::authorizedWhenInUse);
        map->setRegion({kPhone, {0.01, 0.01}});
        harness.runPending();
        delegate->take();
    }

    static device::LocationServices& services() { return device::LocationServices::shared(); }

    // Whether the map's userLocation object is among its annotations, compared by shared pointer.
    bool listsUserLocation() const {
        const auto all = map->annotations();
        return std::find(all.begin(), all.end(), map->userLocation()) != all.end();
    }

    void moveThePhone(Coordinate to) {
        services().injectFix(device::Location::at(to));
        harness.runPending();
    }
};

TEST_F(MapViewUserLocationTest, TheUserLocationJoinsTheAnnotationsWithTheFirstFix) {
    EXPECT_FALSE(listsUserLocation());
    map->setShowsUserLocation(true);
    // Turning the display on starts updating at once, but the location stays empty until pending
    // work delivers the first fix.
    EXPECT_TRUE(map->userLocation()->isUpdating());
    EXPECT_FALSE(map->userLocation()->location());
    harness.runPending();

    ASSERT_TRUE(map->userLocation()->location());
    EXPECT_EQ(map->userLocation()->coordinate(), kPhone);
    EXPECT_TRUE(listsUserLocation());
    EXPECT_TRUE(map->isUserLocationVisible());
    // The first fix reports the update, asks for the annotation's view and adds one view, in that
    // order. The view is the standard user location dot.
    EXPECT_EQ(delegate->take(), (Events{"user location", "view for ", "added 1 views"}));
    auto dot = std::dynamic_pointer_cast<StandardAnnotationView>(map->viewForAnnotation(map->userLocation()));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->kind(), StandardAnnotationView::Kind::userLocation);

    // A new fix reports another update and moves the existing dot to the new point.
    moveThePhone({48.852, 2.351});
    EXPECT_EQ(delegate->take(), Events{"user location"});
    EXPECT_EQ(dot->center(), map->convertCoordinateToPointToView({48.852, 2.351}, map.get()));
    // A fix far outside the shown region makes the user location not visible.
    moveThePhone({45, 100});
    EXPECT_FALSE(map->isUserLocationVisible());
}

TEST_F(MapViewUserLocationTest, AFixInsideTheShiftedAreaIsShownInTheMapsFrame) {
    const Coordinate fix{22.5471, 114.0534};
    map->setShowsUserLocation(true);
    moveThePhone(fix);
    const Coordinate shown = map->userLocation()->coordinate();
    // A fix inside the shifted area is shown through mapFrameCoordinate, about 0.003 degrees lower
    // in latitude and 0.0045 degrees higher in longitude.
    EXPECT_EQ(shown, mapFrameCoordinate(fix));
    EXPECT_NEAR(shown.latitude, fix.latitude - 0.003, 0.001);
    EXPECT_NEAR(shown.longitude, fix.longitude + 0.0045, 0.001);
}

TEST_F(MapViewUserLocationTest, TheUserLocationBelongsToTheMap) {
    map->setShowsUserLocation(true);
    harness.runPending();
    addPin(kPhone, "watch");
    // Removing every annotation keeps the user location, and adding it again does not create a
    // duplicate.
    map->removeAnnotations(map->annotations());
    EXPECT_EQ(map->annotations(), std::vector<std::shared_ptr<Annotation>>{map->userLocation()});
    map->addAnnotation(map->userLocation());
    EXPECT_EQ(map->annotations().size(), 1u);

    // Hiding the user location removes it, clears its location and stops updating. After that,
    // fixes report nothing.
    map->setShowsUserLocation(false);
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_FALSE(map->userLocation()->location());
    EXPECT_FALSE(map->userLocation()->isUpdating());
    delegate->take();
    moveThePhone({48.9, 2.4});
    EXPECT_EQ(delegate->take(), Events{});
}

TEST_F(MapViewUserLocationTest, FollowingKeepsThePhoneInTheCentreUntilTheUserDrags) {
    // Follow mode turns the user location display on, centres on the fix and reports the mode
    // change as the first event.
    map->setUserTrackingMode(UserTrackingMode::follow, true);
    EXPECT_TRUE(map->showsUserLocation());
    harness.runPending();
    EXPECT_NEAR(map->centerCoordinate().latitude, kPhone.latitude, 1e-9);
    EXPECT_EQ(delegate->take().front(), "tracking follow");

    moveThePhone({48.9, 2.4});
    EXPECT_NEAR(map->centerCoordinate().latitude, 48.9, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, 2.4, 1e-9);
    harness.settle();
    delegate->take();

    // A user drag drops tracking to none and reports it. Later fixes no longer move the centre.
    harness.pan(*map, {160, 200}, {100, 150});
    EXPECT_EQ(map->userTrackingMode(), UserTrackingMode::none);
    const Events events = delegate->take();
    EXPECT_NE(std::find(events.begin(), events.end(), "tracking none"), events.end());
    const Coordinate dragged = map->centerCoordinate();
    moveThePhone({48.91, 2.41});
    EXPECT_EQ(map->centerCoordinate(), dragged);
}

// The home screen follows the phone: on its update it turns following on and shows 600 metres
// around it, both animated.
class FollowingScreen : public testing::RecordingMapDelegate {
public:
    // Calls the recording base first so the update is counted, then changes tracking and the
    // region from inside the callback.
    void mapViewDidUpdateUserLocation(MapView& shown, UserLocation& location) override {
        RecordingMapDelegate::mapViewDidUpdateUserLocation(shown, location);
        shown.setUserTrackingMode(UserTrackingMode::follow, true);
        shown.setRegion(CoordinateRegion::withDistance(location.coordinate(), 600, 600), true);
    }
};

TEST_F(MapViewUserLocationTest, AScreenMayMoveTheMapFromItsUserLocationUpdate) {
    auto screenDelegate = std::make_shared<FollowingScreen>();
    map->setDelegate(screenDelegate);
    map->setShowsUserLocation(true);
    harness.settle();
    EXPECT_NEAR(map->centerCoordinate().latitude, kPhone.latitude, 1e-9);
    // 600 metres across the view's width; its height shows a little more.
    EXPECT_NEAR(map->span().longitudeDelta,
                CoordinateRegion::withDistance(kPhone, 600, 600).span.longitudeDelta, 1e-9);
    EXPECT_GT(map->span().latitudeDelta, 600 / 111319.49);
    // Only one update is counted, even though the callback itself changes the region and the
    // tracking mode.
    EXPECT_EQ(screenDelegate->userLocationUpdates, 1);
}

TEST_F(MapViewUserLocationTest, AFailureToLocateIsReported) {
    // Authorization is denied before display is turned on, so the map reports locating denied and
    // never gets a location.
    services().setAuthorizationStatus(Status::denied);
    harness.runPending();
    map->setShowsUserLocation(true);
    harness.runPending();
    EXPECT_EQ(delegate->take(), Events{"locating denied"});
    EXPECT_FALSE(map->userLocation()->location());
}

} // namespace
} // namespace map
