/*
 * Drives the home screen controller through the HomeScreenTest fixture, which builds the screen
 * against a simulated service whose requests are counted with countOf, moves a harness clock with
 * advance, and uses waitFor for work finished on other threads. The tests check what a build
 * shows, how the poll stores and posts positions, the sixty-second locate lock and how a poll ends
 * it early, and how error replies, malformed entries and threadExit notices are handled. They also
 * cover a pure coordinate check and offset, and a screenshot of the map.
 */
#include "location/MylocationAnnotationView.h"
#include "location/WatchAnnotationView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/map/MapView.h"
#include "platform/map/UserLocation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/testing/CheckedPicture.h"
#include "platform/ui/testing/Harness.h"
#include "screenkit/SignInSession.h"
#include "shell/CenterViewController.h"
#include "shell/HomePoll.h"
#include "shell/tests/HomeScreenTest.h"
#include "simulator/SimulatedService.h"
#include "store/DataManager.h"
#include "widgets/PulseSpinnerView.h"
#include "widgets/testing/DesignExemptions.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using CenterViewControllerTest = HomeScreenTest;

TEST_F(CenterViewControllerTest, BuildingShowsTheStoredPositionWithItsIconsAndAskedAddress) {
    build();
    EXPECT_EQ(screen->nameLabel()->text(), "Lily");
    EXPECT_EQ(screen->batImage()->image()->name(), "bat_3");
    EXPECT_EQ(screen->typeImage()->image()->name(), "gps_icon");
    int watches = 0;
    // The map also holds the phone's own UserLocation annotation, so it is skipped; only the
    // remaining pins count as watches, and exactly one is required.
    for (const auto& annotation : screen->mapView()->annotations()) {
        if (std::dynamic_pointer_cast<map::UserLocation>(annotation))
            continue;
        ++watches;
        auto view =
            std::dynamic_pointer_cast<WatchAnnotationView>(screen->mapView()->viewForAnnotation(annotation));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->reuseIdentifier(), "4rrrn");
    }
    EXPECT_EQ(watches, 1);
    // The address comes back later from the GetAddress request, so the label is checked repeatedly
    // until it holds the expected street text instead of being read once.
    EXPECT_TRUE(
        waitFor([&] { return screen->addressLabel()->text().find("深南大道") != std::string::npos; }));
    // Each startup request must be sent exactly once during build, so a duplicated fetch fails
    // here.
    EXPECT_EQ(countOf("GetAddress"), 1u);
    EXPECT_EQ(countOf("CheckAppVersion"), 1u);
    EXPECT_EQ(countOf("RefreshDeviceState"), 1u);
    EXPECT_EQ(core::UserSettings::shared().string("addSuccess"), "0");
}

TEST_F(CenterViewControllerTest, APolledPositionReplacesTheStoredRowAndIsShownFromTheMainThread) {
    build();
    std::atomic<bool> postedOnPollThread{false};
    // Seeds unread data for device 2001 so the poll reply has something for the shown watch.
    service.withStore([](simulator::SimulatorStore& store) {
        store.setUnread("1001", {"2001", 2, 0, 0, 0});
    });
    auto token = core::NotificationCenter::shared().addObserver(
        screen, "refreshIIIIII", [&](const core::Notification&) {
            // The flag is atomic because it is written on whatever thread posts and read on the
            // test thread; it is true only when the post came from the screen's poll thread.
            postedOnPollThread = screen->pollThreadId() == std::this_thread::get_id();
        });
    // The first poll reports where the watch was; it walks one step on before the second.
    harness.advance(5.0);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") == 1; }));
    ASSERT_TRUE(waitFor([&] { return postedOnPollThread.load(); }));
    // The simulated watch has moved by the second tick. The stored table must still hold a single
    // row for 2001 (replaced, not appended), and both that row and the screen's locationCar must
    // have left the starting latitude 22.5431.
    harness.advance(5.0);
    ASSERT_TRUE(waitFor([&] {
        const auto rows = DataManager::shareInstance().isSelectLocationTable(std::string("2001"));
        return rows.size() == 1 && rows.front().Latitude != std::optional<std::string>("22.5431") &&
               screen->locationCar().latitude != 22.5431;
    }));
    EXPECT_TRUE(
        waitFor([&] { return screen->addressLabel()->text().find("深南大道") != std::string::npos; }));
    // Removes the observer so its lambda, which captures locals by reference, is not called after
    // the test returns.
    core::NotificationCenter::shared().removeObserver(token);
}

TEST_F(CenterViewControllerTest, LocateLocksTheButtonAndCountsDownUntilSixtySeconds) {
    build();
    stopPolling(); // a position the poll stores ends the lock early (next test)
    // Tapping disables the button at once, before any reply arrives.
    harness.tap(*screen->locationBtn());
    EXPECT_FALSE(screen->locationBtn()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return harness.find<PulseSpinnerView>() != nullptr; }))
        << "the reply shows the spinner";
    // The countdown starts at 60, so one second later the label reads 59. At 59 seconds the lock
    // still holds, and at 60 it lifts and the label is cleared.
    harness.advance(1.0);
    EXPECT_EQ(screen->secondLabel()->text(), "59");
    harness.advance(58.0);
    EXPECT_FALSE(screen->locationBtn()->isEnabled());
    harness.advance(1.0);
    EXPECT_TRUE(screen->locationBtn()->isEnabled());
    EXPECT_EQ(screen->secondLabel()->text(), "");
    // Two refreshes: one from build and one from the tap.
    EXPECT_EQ(countOf("RefreshDeviceState"), 2u);
}

TEST_F(CenterViewControllerTest, APositionThePollStoresEndsTheLockAtOnce) {
    build();
    harness.tap(*screen->locationBtn());
    harness.advance(1.0);
    EXPECT_EQ(screen->secondLabel()->text(), "59");
    harness.advance(5.0); // the poll's first tick; its reply carries the watch's position
    ASSERT_TRUE(waitFor([&] { return screen->locationBtn()->isEnabled(); }));
    EXPECT_EQ(screen->secondLabel()->text(), "");
    // The label stays empty a second later, showing that the countdown timer stopped along with
    // the lock rather than ticking on.
    harness.advance(1.0);
    EXPECT_EQ(screen->secondLabel()->text(), "") << "the countdown ended with the lock";
    EXPECT_TRUE(screen->locationBtn()->isEnabled());
}

TEST_F(CenterViewControllerTest, CodeZeroOnThePollShowsTheMessageStopsAndReturnsToSignIn) {
    // Set before build so that the very first poll reply carries Code 0.
    service.setResultText("GetNotification", R"({"Code":0,"Message":"Signed in elsewhere"})");
    std::atomic<int> popped{0};
    auto owner = std::make_shared<int>(0);
    core::NotificationCenter::shared().addObserver(owner, "poptoroot",
                                                          [&](const core::Notification&) { ++popped; });
    build();
    harness.advance(5.0);
    ASSERT_TRUE(waitFor([&] { return !screen->isPolling(); }));
    settle();
    EXPECT_EQ(harness.lastToast(), "Signed in elsewhere");
    // At least once, because more than one poptoroot may be posted.
    EXPECT_GE(popped.load(), 1);
}

TEST_F(CenterViewControllerTest, MalformedPollEntriesAreIgnored) {
    // Every list mixes entries of the wrong type (numbers, strings, null, an object for Latitude,
    // an array for DeviceID, unknown Type values) so each parser branch meets bad input.
    service.setResultText("GetNotification", R"({"Code":1,"New":"3","NewList":[1,"x",{"DeviceID":2001}],
        "DeviceState":[null,{"DeviceID":"2001","Latitude":{}}],
        "Notification":[7,{"Type":"abc"},{"Type":2},{"Type":231,"DeviceID":[]},{"Type":9}]})");
    build();
    harness.advance(5.0);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") >= 1; }));
    // The badge equals the string "New":"3" read as a number, which shows the reply was parsed
    // despite the bad entries.
    ASSERT_TRUE(waitFor([] { return ui::Application::shared().applicationIconBadgeNumber() == 3; }))
        << "the reply was read";
    // The poll keeps running, so bad entries do not stop it.
    EXPECT_TRUE(screen->isPolling());
}

TEST_F(CenterViewControllerTest, ThreadExitStopsThePoll) {
    build();
    EXPECT_TRUE(screen->isPolling());
    core::NotificationCenter::shared().post("threadExit");
    ASSERT_TRUE(waitFor([&] { return !screen->isPolling(); }));
    // A threadExit without a session stops the poll; ten more seconds on the clock must send no
    // GetNotification request at all.
    harness.advance(10.0);
    settle();
    EXPECT_EQ(countOf("GetNotification"), 0u);
}

// A threadExit that names a session stops the poll of that session's home screen only: a late one of
// an earlier session leaves this home screen polling.
TEST_F(CenterViewControllerTest, ThreadExitOfAnEarlierSessionLeavesThePollRunning) {
    build();
    const screenkit::SignInSession::Id session = screenkit::SignInSession::current();
    // session - 1 stands for an earlier sign-in, so this notice must not stop the current poll.
    core::NotificationCenter::shared().post("threadExit", session - 1);
    harness.advance(HomePoll::kPollSeconds);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") >= 1; }));
    EXPECT_TRUE(screen->isPolling());

    core::NotificationCenter::shared().post("threadExit", session);
    ASSERT_TRUE(waitFor([&] { return !screen->isPolling(); }));
}

TEST(CenterViewControllerPhone, TheBoxAndTheCoordinateShift) {
    struct Case {
        device::Coordinate in;
        bool outside;
    };
    // The first four cases fall outside the box on one axis each (latitude 0.8, longitude 137.9,
    // latitude 56.0, longitude 72.0); the last two lie inside.
    const Case cases[] = {{{0.8, 116.4}, true}, {{39.9, 137.9}, true},  {{56.0, 100.0}, true},
                          {{39.9, 72.0}, true}, {{39.9, 116.4}, false}, {{22.5431, 114.0579}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CenterViewController::isLocationOutOfChina(c.in), c.outside);
        const device::Coordinate out = CenterViewController::offsetPhoneCoordinate(c.in);
        if (c.outside) {
            // An outside point gives back a default-constructed coordinate instead of an offset.
            EXPECT_EQ(out, device::Coordinate{});
            continue;
        }
        // Recomputes the expected offset in polar form. The radius is nudged by sin(latitude·k)
        // and the angle by cos(longitude·k), then the result shifts by −0.003 in latitude and
        // +0.0045 in longitude, checked to 1e-12.
        const double k = 31.41592653589793;
        const double z = std::sqrt(c.in.latitude * c.in.latitude + c.in.longitude * c.in.longitude) +
                         0.00002 * std::sin(c.in.latitude * k);
        const double theta =
            std::atan2(c.in.latitude, c.in.longitude) + 0.000003 * std::cos(c.in.longitude * k);
        EXPECT_NEAR(out.latitude, z * std::sin(theta) - 0.003, 1e-12);
        EXPECT_NEAR(out.longitude, z * std::cos(theta) + 0.0045, 1e-12);
        // A looser check that the nudges stay small: for 39.9 the result lies within 0.01 of
        // 39.897.
        EXPECT_NEAR(out.latitude, c.in.latitude - 0.003, 0.01);
    }
}

} // namespace

namespace {

TEST_F(CenterViewControllerTest, APictureOfTheHomeScreenWithTheWatchOnTheMap) {
    build();
    waitFor([&] { return screen->addressLabel()->text().find("深南大道") != std::string::npos; });
    harness.runPending();
    // Both the watch and the phone stand inside the map's view, or the picture shows only a grid.
    const ui::Rect map = screen->mapView()->bounds();
    // Both the watch pin and the phone pin must be found, and their centres are converted from
    // each superview into map coordinates before the bounds check.
    for (ui::View* pin : {static_cast<ui::View*>(harness.find<WatchAnnotationView>()),
                          static_cast<ui::View*>(harness.find<MylocationAnnotationView>())}) {
        ASSERT_NE(pin, nullptr);
        const ui::Point centre = pin->superview()->convertPointToView(pin->center(), screen->mapView().get());
        EXPECT_TRUE(map.contains(centre)) << centre.x << "," << centre.y;
    }
    // Keeps the rendered window as the home_screen picture, with the design exemptions applied.
    ui::render::testing::keepTestPicture(*harness.window(), "home_screen", designExemptions());
    const auto image = ui::render::Screenshot::image(*harness.window());
    ASSERT_TRUE(image);
    // The captured screenshot must be 640 pixels wide.
    EXPECT_EQ(image->pixelWidth(), 640);
}

} // namespace
