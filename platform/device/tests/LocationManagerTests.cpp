/*
 * Drives location managers against the shared simulated location services. Authorization is asked
 * once and the answer reaches every manager's delegate, and a started, authorized manager receives
 * the configured position. Later fixes pass a distance filter, and errors and revocations are
 * reported. Every delegate call is posted to the main loop, so each test calls runPending before
 * checking what its RecordingDelegate collected. The fixture sets the configured position to
 * (39.9, 116.4) before creating the manager.
 */
#include "platform/core/Configuration.h"
#include "platform/device/LocationManager.h"
#include "platform/device/LocationServices.h"
#include "platform/device/tests/DeviceFixture.h"

#include <gtest/gtest.h>

namespace device {
namespace {

using Status = LocationAuthorizationStatus;

// Records every delegate call in arrival order; with stopOnFix it stops its manager from inside
// the per-fix callback, to test a stop made during delivery.
struct RecordingDelegate : LocationManagerDelegate {
    std::vector<Location> fixes;
    // The from location of each per-fix callback, empty for the first fix after a start.
    std::vector<std::optional<Location>> previous;
    std::vector<LocationError> errors;
    std::vector<Status> statuses;
    bool stopOnFix = false;

    void locationManagerDidUpdateLocations(LocationManager&,
                                           const std::vector<Location>& locations) override {
        fixes.insert(fixes.end(), locations.begin(), locations.end());
    }
    void locationManagerDidUpdateToLocationFromLocation(LocationManager& manager, const Location&,
                                                        const std::optional<Location>& from) override {
        previous.push_back(from);
        if (stopOnFix)
            manager.stopUpdatingLocation();
    }
    void locationManagerDidFailWithError(LocationManager&, LocationError error) override {
        errors.push_back(error);
    }
    void locationManagerDidChangeAuthorizationStatus(LocationManager&, Status status) override {
        statuses.push_back(status);
    }
};

class LocationManagerTest : public testing::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        core::Configuration configuration = core::Configuration::current();
        configuration.latitude = 39.9;
        configuration.longitude = 116.4;
        core::Configuration::set(configuration);
        manager = LocationManager::create();
        manager->setDelegate(delegate);
    }

    // Grants permission and clears the resulting status callback, so tests see only the status
    // changes they cause themselves.
    void authorize() {
        LocationServices::shared().setAuthorizationStatus(Status::authorizedWhenInUse);
        runPending();
        delegate->statuses.clear();
    }

    // A fix the given distance north of (39.9, 116.4).
    static Location fixNorthBy(double metres) { return Location::at({39.9 + metres / 111195.0, 116.4}); }

    std::shared_ptr<LocationManager> manager;
    // Held only by the test, so resetting this pointer destroys the delegate.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(LocationManagerTest, TheUserIsAskedOnceAndEveryManagerHearsTheAnswer) {
    auto other = LocationManager::create();
    auto otherDelegate = std::make_shared<RecordingDelegate>();
    other->setDelegate(otherDelegate);
    // Until some manager asks, the status is not determined.
    EXPECT_EQ(LocationManager::authorizationStatus(), Status::notDetermined);

    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(LocationManager::authorizationStatus(), Status::notDetermined) << "the answer comes later";
    runPending();
    EXPECT_EQ(LocationManager::authorizationStatus(), Status::authorizedWhenInUse);
    EXPECT_EQ(delegate->statuses, std::vector<Status>{Status::authorizedWhenInUse});
    EXPECT_EQ(otherDelegate->statuses, std::vector<Status>{Status::authorizedWhenInUse});

    manager->requestAlwaysAuthorization(); // already determined: not asked again
    runPending();
    EXPECT_EQ(LocationManager::authorizationStatus(), Status::authorizedWhenInUse);
    EXPECT_EQ(delegate->statuses.size(), 1u);
}

TEST_F(LocationManagerTest, AStartedManagerReceivesTheConfiguredPositionOnceAllowed) {
    manager->setDesiredAccuracy(LocationManager::accuracyBest);
    manager->setDistanceFilter(10);
    manager->startUpdatingLocation();
    runPending();
    EXPECT_TRUE(delegate->fixes.empty()) << "no fix before the user has answered";

    manager->requestWhenInUseAuthorization();
    runPending();
    ASSERT_EQ(delegate->fixes.size(), 1u);
    EXPECT_EQ(delegate->fixes[0].coordinate, (Coordinate{39.9, 116.4}));
    // The manual clock fixes the time, so the fix's timestamp equals wallNow exactly.
    EXPECT_EQ(delegate->fixes[0].timestamp, core::wallNow());
    ASSERT_EQ(delegate->previous.size(), 1u);
    // With no earlier fix, the first delivery after a start has no from location.
    EXPECT_FALSE(delegate->previous[0].has_value());
    ASSERT_TRUE(manager->location().has_value());
    EXPECT_EQ(manager->location()->coordinate, (Coordinate{39.9, 116.4}));
}

// Both the request and the start are posted before the loop runs; the fix must come once, not once
// for the answer and once more for the start.
TEST_F(LocationManagerTest, AStartAndAnAnswerArrivingTogetherGiveOneFix) {
    manager->requestWhenInUseAuthorization();
    manager->startUpdatingLocation();
    runPending();
    EXPECT_EQ(delegate->fixes.size(), 1u);
}

TEST_F(LocationManagerTest, RefusalAndDisabledServicesAreReportedAsDenied) {
    LocationServices::shared().setAnswerToAuthorizationRequest(Status::denied);
    manager->startUpdatingLocation();
    manager->requestWhenInUseAuthorization();
    runPending();
    EXPECT_EQ(LocationManager::authorizationStatus(), Status::denied);
    // The started manager gets one denied error and no fix, rather than waiting on an answer that
    // will not come.
    EXPECT_EQ(delegate->errors, std::vector<LocationError>{LocationError::denied});
    EXPECT_TRUE(delegate->fixes.empty());

    // Restores the shared services to their defaults, clearing the refusal answer and the denied
    // status before the disabled-services case.
    LocationServices::shared().reset();
    auto fresh = LocationManager::create();
    fresh->setDelegate(delegate);
    delegate->errors.clear();
    LocationServices::shared().setEnabled(false);
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
    fresh->requestWhenInUseAuthorization(); // nobody is asked while services are off
    fresh->startUpdatingLocation();
    runPending();
    // Since nobody was asked, the status stays undetermined, yet starting still fails with denied.
    EXPECT_EQ(LocationManager::authorizationStatus(), Status::notDetermined);
    EXPECT_EQ(delegate->errors, std::vector<LocationError>{LocationError::denied});
    EXPECT_TRUE(delegate->fixes.empty());
}

TEST_F(LocationManagerTest, TheDistanceFilterMeasuresFromTheLastDeliveredFix) {
    authorize();
    manager->setDistanceFilter(10);
    manager->startUpdatingLocation();
    runPending();
    ASSERT_EQ(delegate->fixes.size(), 1u);

    for (double metres : {4.0, 9.5, 15.0, 20.0, 26.0}) {
        LocationServices::shared().injectFix(fixNorthBy(metres));
        runPending();
    }
    // 4 and 9.5 lie within 10 m of the start; 15 is delivered; 20 lies within 10 m of 15; 26 does not.
    ASSERT_EQ(delegate->fixes.size(), 3u);
    // Both distances are measured back to the first fix, 15 m and 26 m north, to a hundredth of a
    // metre.
    EXPECT_NEAR(delegate->fixes[1].distanceFromLocation(delegate->fixes[0]), 15.0, 0.01);
    EXPECT_NEAR(delegate->fixes[2].distanceFromLocation(delegate->fixes[0]), 26.0, 0.01);
    // The from location of the third delivery is the 15 m fix, not the skipped 20 m one.
    ASSERT_TRUE(delegate->previous[2].has_value());
    EXPECT_EQ(delegate->previous[2]->coordinate, delegate->fixes[1].coordinate);

    // Without a filter every fix counts, however close.
    manager->setDistanceFilter(LocationManager::distanceFilterNone);
    LocationServices::shared().injectFix(fixNorthBy(26.5));
    runPending();
    // 26.5 m lies only 0.5 m from the 26 m fix, yet it is delivered.
    EXPECT_EQ(delegate->fixes.size(), 4u);
}

TEST_F(LocationManagerTest, AStopInsideTheCallbackEndsUpdatesUntilTheNextStart) {
    authorize();
    delegate->stopOnFix = true;
    manager->setDistanceFilter(10);
    manager->startUpdatingLocation();
    runPending();
    ASSERT_EQ(delegate->fixes.size(), 1u);
    // The stop made inside the callback has taken effect by the time runPending returns.
    EXPECT_FALSE(manager->isUpdatingLocation());

    LocationServices::shared().injectFix(fixNorthBy(500));
    runPending();
    // A 500 m move, far beyond the filter, is still not delivered while stopped.
    EXPECT_EQ(delegate->fixes.size(), 1u);

    // Started again, the present position is delivered anew even though it has not moved.
    manager->startUpdatingLocation();
    runPending();
    ASSERT_EQ(delegate->fixes.size(), 2u);
    EXPECT_EQ(delegate->fixes[1].coordinate, (Coordinate{39.9, 116.4}));
    // The restart forgets the last delivered fix, so this one has no from location either.
    EXPECT_FALSE(delegate->previous[1].has_value());
}

TEST_F(LocationManagerTest, DelegateCallsComeOnTheMainLoopAndOnlyToALiveDelegate) {
    authorize();
    manager->startUpdatingLocation();
    EXPECT_TRUE(delegate->fixes.empty()) << "never from inside the call";
    runPending();
    EXPECT_EQ(delegate->fixes.size(), 1u);

    delegate.reset(); // the screen is gone: the manager holds no reference to it
    LocationServices::shared().injectFix(fixNorthBy(100));
    runPending();
    // The manager still records the new fix after its delegate is gone.
    ASSERT_TRUE(manager->location().has_value());
    // The tolerance is in degrees; 100 m north is about 0.0009 degrees.
    EXPECT_NEAR(manager->location()->coordinate.latitude, 39.9 + 100 / 111195.0, 1e-9);
}

TEST_F(LocationManagerTest, WithoutAProviderOnlyInjectedFixesArriveAndInvalidOnesNever) {
    authorize();
    // With no provider, a start yields no fix at all; only fixes injected by hand come through.
    LocationServices::shared().setProvider(nullptr);
    manager->startUpdatingLocation();
    runPending();
    EXPECT_TRUE(delegate->fixes.empty());

    // A negative horizontal accuracy makes this fix invalid, so it is dropped while the next one
    // is delivered.
    LocationServices::shared().injectFix(Location::at({22.0, 113.0}, -1.0));
    LocationServices::shared().injectFix(Location::at({22.5, 114.0}));
    LocationServices::shared().injectError(LocationError::locationUnknown);
    runPending();
    ASSERT_EQ(delegate->fixes.size(), 1u);
    EXPECT_EQ(delegate->fixes[0].coordinate, (Coordinate{22.5, 114.0}));
    // An error injected by hand reaches the delegate as it is.
    EXPECT_EQ(delegate->errors, std::vector<LocationError>{LocationError::locationUnknown});
}

TEST_F(LocationManagerTest, RevokingTheAuthorisationTellsUpdatingManagers) {
    authorize();
    manager->startUpdatingLocation();
    runPending();
    LocationServices::shared().setAuthorizationStatus(Status::denied);
    LocationServices::shared().injectFix(fixNorthBy(100));
    runPending();
    EXPECT_EQ(delegate->statuses, std::vector<Status>{Status::denied});
    EXPECT_EQ(delegate->errors, std::vector<LocationError>{LocationError::denied});
    // The fix injected after the revocation is not delivered, so only the one from before remains.
    EXPECT_EQ(delegate->fixes.size(), 1u);
}

} // namespace
} // namespace device
