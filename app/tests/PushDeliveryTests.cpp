// From the service's event to the application acting on it: the simulated service pushes over its
// channel on loopback, the phone's PushChannel receives it, and the application delegate handles it.
#include "app/tests/SignedInWithPushTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/device/PushChannel.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/ui/Application.h"
#include "platform/device/SystemSounds.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "shell/AppDelegate.h"
#include "shell/HomePoll.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

#include <algorithm>

namespace {

using nlohmann::json;

// Bind number of watch 2001, whose banners name Lily.
constexpr const char* kLily = "860000000000001";
// Bind number of watch 2002; the changed-watch test waits for binnumber to become it.
constexpr const char* kTom = "860000000000002";

class PushDeliveryTest : public SignedInWithPushTest {
protected:
    void SetUp() override {
        SignedInWithPushTest::SetUp();
        // Banners are kept across tests, so without this clearing an earlier test's banners would
        // already satisfy waitForBanners.
        ui::kit::NotificationBanner::clearShown();
    }

    // Waits until the application has shown the banner of this many pushes.
    bool waitForBanners(std::size_t count) {
        // Counts with at least, not equality, so a banner shown before the wait began still
        // counts; the settle after it lets the handling that follows the banner finish before the
        // test looks.
        const bool shown = waitFor([&] { return ui::kit::NotificationBanner::shown().size() >= count; });
        harness.settle();
        return shown;
    }
};

// Watch 2001 with user 1002 asks to associate; the push should bring a banner, an alert with the
// same text, the notification sound alone, the ids in the settings and a pending row in Lily's
// phone book.
TEST_F(PushDeliveryTest, AnAssociationRequestAddsThePendingRowAndAsksAboutIt) {
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    ASSERT_TRUE(waitForBanners(1));

    const auto& banner = ui::kit::NotificationBanner::shown()[0];
    EXPECT_EQ(banner.title, "Quorvane");
    EXPECT_EQ(banner.detail, "New parent asks to be associated with Lily");
    EXPECT_EQ(harness.requireAlert().message(), "New parent asks to be associated with Lily");
    // The demo account chose the notification sound and no vibration.
    EXPECT_EQ(device::SystemSounds::shared().played(),
              std::vector<int>{device::SystemSounds::notificationSound});
    EXPECT_EQ(defaults().string("NODeviceID"), "2001");
    EXPECT_EQ(defaults().string("NOUseID"), "1002");
    EXPECT_EQ(defaults().string("Type2"), "0");

    const auto contacts = DataManager::shareInstance().isSelectContactTable(kLily);
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(contacts.back().DeviceContactId, "100000000");
    EXPECT_EQ(contacts.back().Relationship, "New parent");
    // The pending row carries a localized text in its phone-number field instead of a number.
    EXPECT_EQ(contacts.back().PhoneNumber, core::localized("to_agree_with_associated_equipment"));
    // Exactly one background fetch was completed for the push, and it reported no data.
    EXPECT_EQ(device::RemoteNotifications::shared().fetchResults(),
              std::vector<device::BackgroundFetchResult>{device::BackgroundFetchResult::noData});
}

// One request reaches the phone by the poll first (the push channel was down), then by its push:
// the parent is asked once, and its phone book has one row for it.
TEST_F(PushDeliveryTest, ARequestThePollBroughtBeforeItsPushIsAskedAboutOnce) {
    // With the channel stopped, only the home poll can bring the request to the phone.
    channel->stop();
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    // The poll count taken first shows that a new GetNotification, sent after the virtual time
    // moves by one poll interval, is what brought the alert.
    const std::size_t polls = countOf("GetNotification");
    harness.advance(HomePoll::kPollSeconds);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls && harness.alert(); }));
    harness.settle();

    // A new channel must register the phone's token with the service before the push is sent, else
    // the push could go out with no listener.
    channel = device::PushChannel::create(device::RemoteNotifications::shared());
    ASSERT_TRUE(channel->start());
    const std::string token = defaults().string("pToken").value_or("");
    ASSERT_TRUE(waitFor([&] {
        const auto tokens = service.pushChannelTokens();
        return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
    }));
    // The same watch, user and text as the polled request, so the push repeats it.
    ASSERT_TRUE(
        service.sendPush("1001", 2, "2001", "1002,New parent", "New parent asks to be associated with Lily"));
    ASSERT_TRUE(waitForBanners(1));
    // Still one alert: the push adds its banner but does not ask the parent a second time.
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    const auto contacts = DataManager::shareInstance().isSelectContactTable(kLily);
    // The pending contact row is not duplicated by the second delivery of the same request.
    EXPECT_EQ(std::count_if(contacts.begin(), contacts.end(),
                            [](const ContactModel& row) {
                                return row.DeviceContactId == std::optional<std::string>("100000000");
                            }),
              1);
}

// The request's alert over the open left menu: its box hides the menu's rows beneath it.
TEST_F(PushDeliveryTest, TheAssociationAlertOverTheLeftMenuHidesTheRowsBeneathIt) {
    // Opens the left menu before the push arrives, so the alert lands over it.
    core::NotificationCenter::shared().post("showLeft");
    harness.settle();
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    ASSERT_TRUE(waitForBanners(1));
    EXPECT_EQ(harness.requireAlert().message(), "New parent asks to be associated with Lily");
    savePicture("association_alert_over_the_left_menu");
}

// Changes watch 2002's name and latitude on the service; the push should make it current.
TEST_F(PushDeliveryTest, AChangedWatchIsReimportedInPlaceOfItsRowsAndShown) {
    ASSERT_TRUE(
        service.changeWatch("2002", {{"BabyName", "Tom B"}, {"DeviceState", {{"Latitude", "22.6000"}}}}));
    ASSERT_TRUE(waitFor([] { return defaults().string("binnumber") == kTom; }));
    harness.settle();

    DataManager& manager = DataManager::shareInstance();
    const auto watches = manager.isSelect(kTom);
    // One row for the watch and one location row: the reimport replaced its rows rather than
    // adding to them.
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_EQ(watches[0].BabyName, "Tom B");
    const auto state = manager.isSelectLocationTable("2002");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].Latitude, "22.6000");
    // The account still holds two watches, and the new name is on screen.
    EXPECT_EQ(manager.getAllFavourie().size(), 2u);
    EXPECT_EQ(defaults().string("Type3"), "0");
    EXPECT_NE(harness.findText("Tom B"), nullptr);
}

// Watch 2003 is requested and approved for user 1001 and becomes current.
TEST_F(PushDeliveryTest, AnApprovedAssociationBringsTheNewWatchAndShowsIt) {
    ASSERT_TRUE(service.requestAssociation("2003", "1001"));
    ASSERT_TRUE(service.approveAssociation("2003", "1001"));
    ASSERT_TRUE(waitFor([] { return defaults().string("binnumber") == "860000000000003"; }));
    harness.settle();

    const auto watches = DataManager::shareInstance().isSelectFaWithDevice("2003");
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_EQ(watches[0].BabyName, "Max");
    EXPECT_EQ(DataManager::shareInstance().getAllFavourie().size(), 3u);
    EXPECT_NE(harness.findText("Max"), nullptr);
    EXPECT_EQ(harness.alert(), nullptr); // only a start from a type-3 push asks
}

// Removes watch 2002 while Lily is current: only a banner, and the stack of two screens stays.
TEST_F(PushDeliveryTest, RemovingTheCurrentWatchReturnsToSignInAndAnotherOnlyTells) {
    ASSERT_TRUE(service.removeBinding("1001", "2002"));
    ASSERT_TRUE(waitForBanners(1));
    EXPECT_EQ(defaults().string("Type9"), "0");
    EXPECT_EQ(defaults().string("binnumber"), kLily);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    // Removing the current watch clears binnumber and leaves the sign-in screen alone on the
    // stack.
    ASSERT_TRUE(service.removeBinding("1001", "2001"));
    ASSERT_TRUE(waitForBanners(2));
    EXPECT_EQ(defaults().string("binnumber"), "");
    EXPECT_EQ(defaults().string("QVloginScaleKey"), "0");
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    service.withStore([](simulator::SimulatorStore& store) { EXPECT_TRUE(store.devicesOf("1001").empty()); });
}

// A type-4 push only shows its banner, sets the badge and records its type; no alert appears and
// the home screen stays on top.
TEST_F(PushDeliveryTest, APushOfAnotherTypeOnlyShowsItsBannerAndBadge) {
    service.withStore([](simulator::SimulatorStore& store) {
        store.setUnread("1001", {"2001", 2, 1, 0, 0});
    });
    ASSERT_TRUE(service.sendPush("1001", 4, "2001", "", "Lily's watch battery is low"));
    ASSERT_TRUE(waitForBanners(1));
    EXPECT_EQ(ui::kit::NotificationBanner::shown()[0].detail, "Lily's watch battery is low");
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 3);
    EXPECT_EQ(defaults().string("NoType"), "4");
    EXPECT_EQ(harness.alert(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController()), nullptr);
}

} // namespace
