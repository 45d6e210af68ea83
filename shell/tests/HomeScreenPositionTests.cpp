// What the home screen shows for the stored position: the battery and fix-kind pictures, the time
// text, and which controls a watch of the K4 family hides.
#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/device/LocationServices.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screenkit/WatchCapabilities.h"
#include "shell/tests/HomeScreenStore.h"
#include "shell/tests/HomeScreenTest.h"
#include "shell/tests/TestCaseName.h"
#include "store/DataManager.h"

namespace {

using shell::testing::caseName;
using shell::testing::positionAt;
using shell::testing::storePosition;

// The battery and the fix kind.

struct IconCase {
    // Used by caseName as the suffix of the test's name.
    const char* name;
    // Written as the stored position's battery level.
    const char* electricity;
    const char* locationType;
    // This and the firmware are set on the watch before the screen is built.
    const char* deviceType;
    const char* firmware;
    // Expected image name of the battery picture.
    const char* battery;
    const char* fix; // null: no picture of a fix kind, the address line says there is no data
};

class HomeScreenIconTest : public HomeScreenTest, public ::testing::WithParamInterface<IconCase> {};

// The watch's kind and firmware come from the case, the stored position has no coordinates, and
// the pictures are read after the watch-change notice.
TEST_P(HomeScreenIconTest, TheBatteryAndTheFixKindFollowTheStoredPosition) {
    const IconCase& icons = GetParam();
    watch.DeviceType = icons.deviceType;
    watch.CurrentFirmware = icons.firmware;
    build([&](DataManager& store) {
        LocationModel position = positionAt("2001", "2026/11/30 18:00:00", "2026/11/30 18:00:05");
        position.Latitude = ""; // no address to ask for: the line is the screen's own
        position.Longitude = "";
        position.Electricity = icons.electricity;
        position.LocationType = icons.locationType;
        storePosition(store, position);
    });
    // Building shows the position before it tests the watch's capabilities; a change of the watch
    // shows it again with them.
    core::NotificationCenter::shared().post("changeHeadImage");
    // Asserted first so a missing image stops the test before its name is read.
    ASSERT_TRUE(screen->batImage()->image());
    EXPECT_EQ(screen->batImage()->image()->name(), icons.battery);
    if (icons.fix) {
        ASSERT_TRUE(screen->typeImage()->image());
        EXPECT_EQ(screen->typeImage()->image()->name(), icons.fix);
    } else {
        EXPECT_FALSE(screen->typeImage()->image());
        EXPECT_NE(screen->addressLabel()->text().find(core::localized("Temporarily_no_data") + "..."),
                  std::string::npos);
    }
}

// The battery cases fix the bands: 0 to 25 give bat_0, 26 to 50 bat_1, 51 to 75 bat_2, 80 and 100
// bat_3, above 100 or negative bat_255; kind "1" gives gps_icon and "3" WIFI_icon, and "2" gives
// lbs_icon except on the firmware "K5_VORTELIK_V0.1" with device type "1", which shows gps_icon;
// kind "7" or an empty kind shows no picture.
INSTANTIATE_TEST_SUITE_P(
    Positions, HomeScreenIconTest,
    ::testing::Values(
        IconCase{"Empty", "0", "1", "1", "K3", "bat_0", "gps_icon"},
        IconCase{"AQuarter", "25", "1", "1", "K3", "bat_0", "gps_icon"},
        IconCase{"JustAboveAQuarter", "26", "3", "1", "K3", "bat_1", "WIFI_icon"},
        IconCase{"Half", "50", "3", "1", "K3", "bat_1", "WIFI_icon"},
        IconCase{"JustAboveHalf", "51", "1", "1", "K3", "bat_2", "gps_icon"},
        IconCase{"ThreeQuarters", "75", "1", "1", "K3", "bat_2", "gps_icon"},
        IconCase{"Full", "100", "1", "1", "K3", "bat_3", "gps_icon"},
        IconCase{"AboveFull", "101", "1", "1", "K3", "bat_255", "gps_icon"},
        IconCase{"Negative", "-1", "1", "1", "K3", "bat_255", "gps_icon"},
        IconCase{"CellsOnAStandardWatch", "80", "2", "1", "K3_V2.1.4", "bat_3", "lbs_icon"},
        IconCase{"CellsOnAWatchWithoutSatellites", "80", "2", "1", "K5_VORTELIK_V0.1", "bat_3", "gps_icon"},
        IconCase{"CellsOnAnotherKindWithoutSatellites", "80", "2", "2", "K7_VORTELIK", "bat_3", "lbs_icon"},
        IconCase{"CellsOnALedWatchWhichHasSatellites", "80", "2", "1", "K5_LED_VORTELIK", "bat_3",
                 "lbs_icon"},
        IconCase{"UnknownKind", "80", "7", "1", "K3", "bat_3", nullptr},
        IconCase{"NoKind", "80", "", "1", "K3", "bat_3", nullptr}),
    caseName<IconCase>);

// The time text.

struct TimeCase {
    const char* name;
    // Device and server times as stored with the position; line is the expected time text before
    // the address.
    const char* deviceTime;
    const char* serverTime;
    // Value stored as currentLanguage_phone; the cases use "1" for English, "2" for Chinese and
    // "3" for traditional Chinese.
    const char* language;
    const char* line;
};

class HomeScreenTimeTest : public HomeScreenTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(HomeScreenTimeTest, TheTimeOfTheFixTakesTheDateOnlyWhenItIsNotToday) {
    const TimeCase& time = GetParam();
    // The wall clock is fixed at noon so that which cases count as today does not depend on when
    // the test runs.
    harness.clock().setWallTime(*core::parseDate("2026/11/30 12:00:00", "yyyy/MM/dd HH:mm:ss"));
    defaults().set("currentLanguage_phone", time.language);
    build([&](DataManager& store) {
        storePosition(store, positionAt("2001", time.deviceTime, time.serverTime));
    });
    // The address arrives after the build, so the test waits for part of it before comparing the
    // whole line.
    ASSERT_TRUE(
        waitFor([&] { return screen->addressLabel()->text().find("深南大道") != std::string::npos; }));
    // The line is the time text, two spaces, then the address.
    EXPECT_EQ(screen->addressLabel()->text(),
              time.line +
                  std::string("  广东省深圳市福田区深南大道,市民中心,莲花山公园"));
}

// Today is judged by the server time's date: a device time just before midnight with a server time
// just after gives only "23:59"; a server time too short to read as a full date gives the full
// date; other days give the date in the language's own form; an empty or unreadable device time
// gives no time text, so the line starts with the two spaces.
INSTANTIATE_TEST_SUITE_P(
    Times, HomeScreenTimeTest,
    ::testing::Values(TimeCase{"Today", "2026/11/30 08:05:00", "2026/11/30 08:05:03", "1", "08:05"},
                      TimeCase{"TodayByTheServersDate", "2026/11/29 23:59:58", "2026/11/30 00:00:01", "2",
                               "23:59"},
                      TimeCase{"YesterdayInEnglish", "2026/11/29 08:05:00", "2026/11/29 08:05:03", "1",
                               "29 November,2026 08:05"},
                      TimeCase{"EarlierInEnglish", "2026/01/02 21:30:00", "2026/01/02 21:30:09", "1",
                               "2 January,2026 21:30"},
                      TimeCase{"YesterdayInChinese", "2026/11/29 08:05:00", "2026/11/29 08:05:03", "2",
                               "2026年11月29日 08:05"},
                      TimeCase{"EarlierInTraditionalChinese", "2026/01/02 21:30:00", "2026/01/02 21:30:09",
                               "3", "2026年1月2日 21:30"},
                      TimeCase{"AShortServerTimeIsNotToday", "2026/11/30 08:05:00", "2026/11/3", "1",
                               "30 November,2026 08:05"},
                      TimeCase{"NoDeviceTime", "", "2026/11/30 08:05:03", "1", ""},
                      TimeCase{"AnUnreadableDeviceTime", "30.11.2026 08:05", "2026/11/30 08:05:03", "1", ""}),
    caseName<TimeCase>);

// The K4 family.

struct FamilyCase {
    const char* name;
    const char* deviceType;
    const char* firmware;
    // Whether device location services are switched on while the screen is built.
    bool locationServices;
    // Whether the case expects the watch to count as K4.
    bool k4;
};

class HomeScreenFamilyTest : public HomeScreenTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(HomeScreenFamilyTest, AK4WatchHidesChatAndGuardianAndNamesItsFamilyForTheOtherScreens) {
    const FamilyCase& family = GetParam();
    watch.DeviceType = family.deviceType;
    watch.CurrentFirmware = family.firmware;
    device::LocationServices::shared().setEnabled(family.locationServices);
    // Seeding the opposite value proves the build overwrites it rather than keeping it.
    defaults().set("deviceModelType", family.k4 ? 0 : 1); // what an earlier watch left
    build();
    EXPECT_EQ(defaults().integer("deviceModelType"), family.k4 ? 1 : 0);
    EXPECT_EQ(WatchCapabilities::isK4Watch(), family.k4);
    // The chat and guardian buttons, both captions and the circle background are hidden exactly
    // when the watch is K4.
    for (ui::View* control :
         {static_cast<ui::View*>(screen->audioBtn().get()), static_cast<ui::View*>(screen->shouhuBtn().get()),
          static_cast<ui::View*>(screen->chatCaption().get()),
          static_cast<ui::View*>(screen->guardianCaption().get()),
          static_cast<ui::View*>(screen->cirbgImage().get())})
        EXPECT_EQ(control->isHidden(), family.k4);
    // The captions keep their localized text even while hidden.
    EXPECT_EQ(screen->chatCaption()->text(), core::localized("chat"));
    EXPECT_EQ(screen->guardianCaption()->text(), core::localized("school_defend"));

    // The current watch changes to one of the other family.
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "DeviceType",
                                                                   family.k4 ? "1" : "2", watch.BindNumber);
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "CurrentFirmware", "K3",
                                                                   watch.BindNumber);
    // The watch-change notice makes the screen read the watch again, updating the stored family
    // and both buttons.
    core::NotificationCenter::shared().post("changeHeadImage");
    EXPECT_EQ(defaults().integer("deviceModelType"), family.k4 ? 0 : 1);
    EXPECT_EQ(screen->audioBtn()->isHidden(), !family.k4);
    EXPECT_EQ(screen->shouhuBtn()->isHidden(), !family.k4);
}

// The cases reach K4 by device type "2" or by a K4 firmware, and show location services being off
// changes neither result.
INSTANTIATE_TEST_SUITE_P(Families, HomeScreenFamilyTest,
                         ::testing::Values(FamilyCase{"Standard", "1", "K3_V2.1.4", true, false},
                                           FamilyCase{"K4ByKind", "2", "K3_V2.1.4", true, true},
                                           FamilyCase{"K4ByFirmware", "1", "K4_VO_V1.0", true, true},
                                           FamilyCase{"StandardWithLocationServicesOff", "1", "K3_V2.1.4",
                                                      false, false},
                                           FamilyCase{"K4WithLocationServicesOff", "2", "", false, true}),
                         caseName<FamilyCase>);

// On a K4 watch, asking for the chat or guardian view must post neither notice; both observers are
// removed so they do not outlive this test.
TEST_F(HomeScreenTest, TheK4WatchIgnoresTheChatAndGuardianButtons) {
    watch.DeviceType = "2";
    build();
    int opened = 0;
    auto token = core::NotificationCenter::shared().addObserver(
        screen, "showAudio", [&](const core::Notification&) { ++opened; });
    auto guardian = core::NotificationCenter::shared().addObserver(
        screen, "showSchool", [&](const core::Notification&) { ++opened; });
    screen->showAudioView();
    screen->showSchoolView();
    EXPECT_EQ(opened, 0);
    core::NotificationCenter::shared().removeObserver(token);
    core::NotificationCenter::shared().removeObserver(guardian);
}

} // namespace
