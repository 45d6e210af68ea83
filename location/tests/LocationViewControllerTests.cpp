/*
 * Tests the screen that shows an alarm's position on a map with its looked-up address. The fixture
 * signs in with one stored watch and writes the alarm's latitude, longitude and time into the
 * defaults. It delays the address lookup by five virtual seconds and pushes the screen, and
 * waitForAnswer then moves the clock past that delay. The tests check the pin and the label before
 * and after the reply, that the map survives a screen pushed over it, the toast for another result
 * code, and the zoom and map-type buttons.
 */
#include "account/EditHeadAndNameViewController.h"
#include "location/LocationViewController.h"
#include "location/WatchAnnotationView.h"
#include "location/tests/ViewPicture.h"
#include "platform/core/Localization.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"
#include "shell/tests/ScreenTest.h"
#include "simulator/Gazetteer.h"
#include "store/DataManager.h"

namespace {

constexpr const char* kBindNumber = "860000000000001";
constexpr const char* kAlarmTime = "2026/12/15 10:00:00";

// The message record's part: it writes the alarm's position and time and pushes the screen.
class LocationViewControllerTest : public ScreenTest {
protected:
    // Creates the device and location tables before the watch is added. The watch's DeviceID
    // "2001" is the device that storeFix and the cleanup use.
    void SetUp() override {
        ScreenTest::SetUp();
        defaults().set("LoginId", "1001");
        defaults().set("binnumber", kBindNumber);
        DeviceModel watch;
        watch.BindNumber = kBindNumber;
        watch.DeviceID = "2001";
        watch.BabyName = "Lily";
        DataManager& store = DataManager::shareInstance();
        store.createDeviceTable();
        store.createLocation();
        store.addFavourite(watch);
        showSignIn();
        harness.settle();
    }

    // Stores a fix at a fixed latitude for the watch. The map centre is still expected at the
    // alarm's latitude, not at this 22.5431.
    void storeFix(const std::string& type) {
        LocationModel fix;
        fix.Device = "2001";
        fix.LocationType = type;
        fix.Latitude = "22.5431";
        DataManager::shareInstance().addLocationDeviceID(fix);
    }

    // Pushes the screen for the alarm; its lookup is answered five seconds (virtual) later.
    std::shared_ptr<LocationViewController> openAlarm(const std::string& lat, const std::string& lng,
                                                      const std::string& time) {
        defaults().set("MapLat", lat);
        defaults().set("MapLng", lng);
        defaults().set("MapTime", time);
        service.setFaults("GetAddress", simulator::FaultMode{.delay = core::seconds(5.0)});
        auto screen = made<LocationViewController>();
        screen->setTitle(core::localized("positioning"));
        navigation->pushViewController(screen, true);
        harness.settle();
        return screen;
    }

    // Waits first for the lookup request, so that the five-second delay is already running when
    // the clock advances. It returns false if no request is sent or the label never leaves its
    // waiting text.
    bool waitForAnswer(LocationViewController& screen, const std::string& before) {
        if (!waitFor([&] { return service.requestCount() > 0; }))
            return false;
        harness.advance(5.0);
        return waitFor([&] { return screen.addressLabel()->text() != before; });
    }

    std::size_t pins(LocationViewController& screen) { return screen.mapVIew()->annotations().size(); }
};

// Builds the address line as the screen shows it: province, city, district and road, plus two
// nearby places separated by commas only when there are at least two. With one nearby place, only
// the first four parts appear.
std::string gazetteerLine(double lat, double lng) {
    const auto* place = simulator::Gazetteer::demo().nearest(lat, lng);
    std::string line = place->province + place->city + place->district + place->road;
    if (place->nearby.size() >= 2)
        line += "," + place->nearby[0] + "," + place->nearby[1];
    return line;
}

// A fix type of "none" stores no fix, while an empty string stores a fix with an empty type. Both
// give no pin and the "Temporarily_no_data" waiting text, and the alarm's time follows the address
// after a space, even when it is empty.
TEST_F(LocationViewControllerTest, TheAlarmsPinAndAddressWithItsTime) {
    struct Row {
        const char* name;
        std::string fixType; // empty: no stored fix
        std::string lat, lng, time;
        std::size_t pins;
        std::string waiting; // the label until the reply
        std::string answered;
    };
    const std::string failed = core::localized("failed_to_get_the_location_information");
    const std::vector<Row> rows = {
        {"an address", "1", "22.5432", "114.0580", kAlarmTime, 1, core::localized("get_location_b"),
         gazetteerLine(22.5432, 114.0580) + " " + kAlarmTime},
        {"no address for the place", "1", "0", "0", kAlarmTime, 1, core::localized("get_location_b"),
         failed + " " + kAlarmTime},
        {"one nearby place is not shown", "1", "22.5400", "114.0500", kAlarmTime, 1,
         core::localized("get_location_b"), std::string("广东省深圳市福田区花园街 ") + kAlarmTime},
        {"an LBS fix keeps the pin", "2", "22.5432", "114.0580", "", 1, core::localized("get_location_b"),
         gazetteerLine(22.5432, 114.0580) + " "},
        {"an empty type", "", "22.5432", "114.0580", kAlarmTime, 0, core::localized("Temporarily_no_data"),
         gazetteerLine(22.5432, 114.0580) + " " + kAlarmTime},
        {"no stored fix", "none", "0", "0", kAlarmTime, 0, core::localized("Temporarily_no_data"),
         failed + " " + kAlarmTime},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's fix, so each row sees only its own.
        DataManager::shareInstance().deleteLocationWithDeviceID(std::string("2001"));
        if (row.fixType != "none")
            storeFix(row.fixType);
        // Clears the request log, so requests[0] is this row's lookup.
        service.clearRequests();
        auto screen = openAlarm(row.lat, row.lng, row.time);
        EXPECT_EQ(pins(*screen), row.pins);
        EXPECT_EQ(screen->addressLabel()->text(), row.waiting);
        const auto region = screen->mapVIew()->region();
        EXPECT_NEAR(region.center.latitude, std::stod(row.lat), 1e-6);
        ASSERT_TRUE(waitForAnswer(*screen, row.waiting));
        EXPECT_EQ(screen->addressLabel()->text(), row.answered);
        EXPECT_EQ(navigation->topViewController(), screen) << "a failed lookup never leads to the sign-in";
        const auto requests = service.requests();
        ASSERT_FALSE(requests.empty());
        // The latitude goes out as the text from the defaults, e.g. "0", not as a reformatted
        // number.
        EXPECT_EQ(requests[0].value("lat"), row.lat) << "sent as stored";
        if (std::string(row.name) == "an address") {
            harness.settle();
            savePicture("location_screen");
        }
        // Pops without animation, so the next row's push starts from the root screen.
        navigation->popViewController(false);
        harness.settle();
    }
}

// The association alert's OK pushes the relation screen over whatever is shown; back from it, the
// map is in the screen again, with its delegate, and draws as before.
TEST_F(LocationViewControllerTest, AScreenPushedOverTheMapAndPoppedLeavesTheMapAsItWas) {
    storeFix("1");
    auto screen = openAlarm("22.5432", "114.0580", kAlarmTime);
    ASSERT_TRUE(waitForAnswer(*screen, core::localized("get_location_b")));
    harness.settle();
    const auto map = screen->mapVIew();
    const ui::Rect frame = map->frame();
    // Taken after the lookup's reply and a settle, so the picture taken after the pop can match
    // it.
    const std::string before = viewPicture(*map);
    ASSERT_FALSE(before.empty());

    navigation->pushViewController(std::make_shared<EditHeadAndNameViewController>(RelationStep{}), true);
    harness.settle();
    // While another screen covers it, the map is detached and has no delegate.
    EXPECT_EQ(map->superview(), nullptr) << "out of the screen while it is away";
    EXPECT_EQ(map->delegate(), nullptr);

    ui::View* back = harness.findImage("back_normal");
    ASSERT_NE(back, nullptr);
    harness.tap(*back);
    harness.settle();
    ASSERT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(map->superview(), screen->view());
    EXPECT_EQ(map->delegate(), std::dynamic_pointer_cast<map::MapViewDelegate>(screen));
    EXPECT_EQ(map->frame(), frame);
    EXPECT_EQ(viewPicture(*map), before);
    ASSERT_EQ(pins(*screen), 1u);
    const auto pin =
        std::dynamic_pointer_cast<WatchAnnotationView>(map->viewForAnnotation(map->annotations().front()));
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->isVisibleInTree());
    harness.advance(5.0); // the lookup of this appearance
}

// Result code 3 gives a two-second toast with the reply's message, and the address label keeps its
// waiting text.
TEST_F(LocationViewControllerTest, AnotherCodeShowsTheMessageAndKeepsTheLabel) {
    storeFix("1");
    service.setResultText("GetAddress", R"({"Code":3,"Message":"Temporarily_no_data"})");
    auto screen = openAlarm("22.5432", "114.0580", kAlarmTime);
    ASSERT_TRUE(waitFor([&] { return service.requestCount() > 0; }));
    harness.advance(5.0);
    ASSERT_TRUE(waitFor([&] { return !harness.toasts().empty(); }));
    EXPECT_EQ(harness.lastToast(), core::localized("Temporarily_no_data"));
    EXPECT_EQ(ui::kit::Toast::shown().back().duration, 2.0);
    EXPECT_EQ(screen->addressLabel()->text(), core::localized("get_location_b"));
}

// Plus halves the latitude span and minus doubles it, each within 1% (2% after two steps). With a
// 70-degree span, minus leaves the region unchanged. The map-type button switches between standard
// and satellite. The final wait and advance let the screen's pending lookup finish within the
// test.
TEST_F(LocationViewControllerTest, PlusZoomsInAndMinusZoomsOutAsOnTheHomeScreen) {
    storeFix("1");
    auto screen = openAlarm("22.5432", "114.0580", kAlarmTime);
    ui::View* plus = harness.findImage("home_zoom_in", screen->view().get());
    ui::View* minus = harness.findImage("home_zoom_out", screen->view().get());
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    const auto before = screen->mapVIew()->span();
    harness.tap(*plus);
    EXPECT_NEAR(screen->mapVIew()->span().latitudeDelta, before.latitudeDelta / 2,
                before.latitudeDelta * 0.01);
    harness.tap(*minus);
    EXPECT_NEAR(screen->mapVIew()->span().latitudeDelta, before.latitudeDelta, before.latitudeDelta * 0.01);
    harness.tap(*minus);
    EXPECT_NEAR(screen->mapVIew()->span().latitudeDelta, 2 * before.latitudeDelta, before.latitudeDelta * 0.02);
    screen->mapVIew()->setRegion({{22.5, 114}, {70, 70}});
    const auto wide = screen->mapVIew()->span();
    harness.tap(*minus);
    EXPECT_EQ(screen->mapVIew()->span(), wide) << "past 60 degrees nothing changes";
    harness.tap(*plus);
    EXPECT_LT(screen->mapVIew()->span().latitudeDelta, wide.latitudeDelta) << "zooming in always halves";
    harness.tap(*screen->mapTypeButton());
    EXPECT_EQ(screen->mapVIew()->mapType(), map::MapType::satellite);
    harness.tap(*screen->mapTypeButton());
    EXPECT_EQ(screen->mapVIew()->mapType(), map::MapType::standard);
    ASSERT_TRUE(waitFor([&] { return service.requestCount() > 0; }));
    harness.advance(5.0);
}

} // namespace
