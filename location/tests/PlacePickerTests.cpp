/*
 * Drives the school and home place pickers against the simulated service. The pick type stored in
 * defaults chooses the place a picker shows, a tap on the map sends a GetAddress lookup, and save
 * sends UpdateDevice and updates the watch's stored row. The fixture installs a gazetteer of one
 * school and one estate and sets the phone's position. Its helpers store a place for the watch,
 * push a picker and wait for its label. Many tests delay, stall or refuse requests through
 * FaultMode and advance the harness clock, so late replies can be ordered against taps, searches
 * and saves; each case ends with closeScreens.
 */
#include "account/WatchListImport.h"
#include "location/HomeAnnotationView.h"
#include "location/HomeViewController.h"
#include "location/SchoolAnnotationView.h"
#include "location/ScoolMapViewController.h"
#include "location/SearchViewController.h"
#include "location/tests/GuardScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/gfx/Image.h"
#include "platform/map/Annotation.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/Circle.h"
#include "platform/map/GazetteerProvider.h"
#include "platform/map/MapView.h"
#include "platform/map/PlaceProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/WatchRelease.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <type_traits>

namespace {

// Bind number under which the tests store places and look up the watch row.
constexpr const char* kBindNumber = "860000000000001";
// Tom's bind number and device id; only the release test uses them.
constexpr const char* kTom = "860000000000002";
constexpr const char* kTomId = "2002";
// Addresses of the simulator's gazetteer.
constexpr const char* kCivicCentre = "广东省深圳市福田区深南大道,市民中心,莲花山公园";
// The tests expect this address for a tap at 22.5480, 114.0650, and kCivicCentre for the phone's
// position of 22.5431, 114.0579.
constexpr const char* kLotusRoad = "广东省深圳市福田区莲花路,莲花北市场,松园";

class PlacePickerTest : public GuardScreenTest {
protected:
    // Each gazetteer place carries one keyword. The nearby search of the school picker lists only
    // the school, and the home picker's list gives the estate.
    void SetUp() override {
        GuardScreenTest::SetUp();
        map::Placemark school;
        school.name = "Garden School";
        school.coordinate = {22.5400, 114.0500};
        map::Placemark estate;
        estate.name = "Lotus Estate";
        estate.coordinate = {22.5450, 114.0600};
        map::PlaceProvider::install(std::make_shared<map::GazetteerProvider>(
            std::vector<map::GazetteerProvider::Place>{{school, {"学校"}}, {estate, {"小区"}}}));
        // The phone's position. A picker with no stored place shows its pin here.
        defaults().set("myLa", 22.5431);
        defaults().set("myLo", 114.0579);
    }
    void TearDown() override {
        // Uninstalling the provider keeps this gazetteer from answering in later tests.
        map::PlaceProvider::install(nullptr);
        GuardScreenTest::TearDown();
    }
    // Writes the SchoolAddress column of favourite_info for kBindNumber.
    static void storeSchool(const std::optional<std::string>& address) {
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "SchoolAddress",
                                                                       address, std::string(kBindNumber));
    }
    // The title key follows the picker class. The push is not animated, so a single settle
    // finishes it.
    template <typename Picker> std::shared_ptr<Picker> openPicker() {
        auto picker = made<Picker>();
        picker->setTitle(core::localized(std::is_same_v<Picker, HomeViewController> ? "set_home_location"
                                                                                    : "set_school_location"));
        navigation->pushViewController(picker, false);
        harness.settle();
        return picker;
    }
    // Either picker, with nothing picked and the given place stored for its watch.
    std::shared_ptr<PlacePickerViewController> openPickerOver(bool home, const std::string& stored) {
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
            "favourite_info", home ? "HomeAddress" : "SchoolAddress", stored, std::string(kBindNumber));
        // Type "0" has the picker show the stored place rather than a handed-over one.
        defaults().set(home ? "homeMapType" : "schoolMapType", "0");
        if (home)
            return openPicker<HomeViewController>();
        return openPicker<ScoolMapViewController>();
    }
    // Polls until the label equals address, running pending work before each check. It returns
    // false if waitFor gives up, so callers wrap it in ASSERT_TRUE.
    bool addressShown(PlacePickerViewController& picker, const std::string& address) {
        return waitFor([&] {
            harness.runPending();
            return picker.addressLabel()->text() == address;
        });
    }
    // Returns a default Coordinate unless there is exactly one pin, so a wrong pin count fails the
    // coordinate checks instead of indexing an empty list.
    static map::Coordinate pinOf(PlacePickerViewController& picker) {
        const auto pins = picker.mapView()->annotations();
        return pins.size() == 1 ? pins.front()->coordinate() : map::Coordinate{};
    }
    // Returns -1 unless there is exactly one overlay and it is a map::Circle.
    static double circleRadius(PlacePickerViewController& picker) {
        const auto circles = picker.mapView()->overlays();
        const auto circle =
            circles.size() == 1 ? std::dynamic_pointer_cast<map::Circle>(circles.front()) : nullptr;
        return circle ? circle->radius() : -1;
    }
    // The pin is drawn by the picker's own view class, with its identifier and picture.
    static void expectPinView(PlacePickerViewController& picker, bool home) {
        const auto pins = picker.mapView()->annotations();
        ASSERT_EQ(pins.size(), 1u);
        const auto view = picker.mapView()->viewForAnnotation(pins.front());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<HomeAnnotationView>(view) != nullptr, home);
        EXPECT_EQ(std::dynamic_pointer_cast<SchoolAnnotationView>(view) != nullptr, !home);
        // Both identifiers are compared as literals.
        EXPECT_EQ(view->reuseIdentifier(), home ? "anna" : "ann");
        EXPECT_EQ(view->image(), gfx::Image::named(home ? "home_pin" : "school_pin"));
    }
    // front() needs the store to hold a row for kBindNumber.
    static DeviceModel storedWatch() {
        return DataManager::shareInstance().isSelect(std::string(kBindNumber)).front();
    }
};

// One pick type per case. type is written to schoolMapType, looksUp says whether opening the
// picker sends a GetAddress, and saveEnabled is the expected state of save once the address shows.
struct AppearanceCase {
    const char* name;
    const char* type;
    std::optional<std::string> storedSchool;
    map::Coordinate shown;
    const char* address; // shown in the label
    bool looksUp;
    bool saveEnabled;
};

TEST_F(PlacePickerTest, EachPickTypeShowsItsPlace) {
    // The schoolMap keys are the place handed over by the search. The mylocation keys are the
    // phone's position, which type "3" uses.
    defaults().set("schoolMapLa", 22.5480);
    defaults().set("schoolMapLo", 114.0650);
    defaults().set("schoolMapNa", "Picked Place");
    defaults().set("mylocationLa", 22.5431);
    defaults().set("mylocationLo", 114.0579);
    // Type "1" shows the handed-over name without a lookup. Type "2" takes the same coordinate but
    // looks up its address. Type "3" looks up the phone's position. Type "0" shows a stored school
    // with save off, or falls back to the phone's position and looks it up.
    const std::vector<AppearanceCase> cases = {
        {"a listed place", "1", "", {22.5480, 114.0650}, "Picked Place", false, true},
        {"the watch's position", "2", "", {22.5480, 114.0650}, kLotusRoad, true, true},
        {"the phone's position", "3", "", {22.5431, 114.0579}, kCivicCentre, true, true},
        {"a stored school", "0", "花园小学", {22.5400, 114.0500}, "花园小学", false, false},
        {"no stored school", "0", "", {22.5431, 114.0579}, kCivicCentre, true, true},
    };
    for (const AppearanceCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        storeSchool(sample.storedSchool);
        defaults().set("schoolMapType", sample.type);
        // The count is taken before opening, so looksUp compares only this case's lookups.
        const std::size_t lookups = requestsOf("GetAddress").size();
        const auto picker = openPicker<ScoolMapViewController>();
        ASSERT_TRUE(addressShown(*picker, sample.address));
        EXPECT_NEAR(pinOf(*picker).latitude, sample.shown.latitude, 1e-9);
        EXPECT_NEAR(pinOf(*picker).longitude, sample.shown.longitude, 1e-9);
        // Every case draws a single circle with radius 500 around the pin.
        EXPECT_EQ(circleRadius(*picker), 500);
        EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, sample.shown.latitude, 1e-6);
        EXPECT_EQ(requestsOf("GetAddress").size() > lookups, sample.looksUp);
        EXPECT_EQ(picker->saveButton()->isEnabled(), sample.saveEnabled);
        // Returns to the root so the next case opens a fresh picker.
        closeScreens();
    }
}

TEST_F(PlacePickerTest, ATapLooksUpItsAddressAndASaveStoresWhatWasSent) {
    storeSchool("花园小学");
    defaults().set("schoolMapType", "0");
    const auto picker = openPicker<ScoolMapViewController>();
    // The stored place is shown, but the working settings may be another watch's: no save yet.
    EXPECT_FALSE(picker->saveButton()->isEnabled());

    // The tap clears the shown place at once: the label shows the get_location text and save stays
    // off until the reply arrives.
    const std::size_t lookups = requestsOf("GetAddress").size();
    picker->tapAt({22.5480, 114.0650});
    EXPECT_EQ(picker->addressLabel()->text(), core::localized("get_location"));
    EXPECT_FALSE(picker->saveButton()->isEnabled());
    ASSERT_TRUE(addressShown(*picker, kLotusRoad));
    EXPECT_EQ(requestsOf("GetAddress").size(), lookups + 1);
    // The lookup sends latitude with six decimals, so 22.548 goes out as "22.548000".
    EXPECT_EQ(lastParameters("GetAddress")[2], (std::pair<std::string, std::string>{"lat", "22.548000"}));
    EXPECT_TRUE(picker->saveButton()->isEnabled());

    // A 2 s delay keeps the save in flight while the test checks that save is disabled and changes
    // the working settings.
    simulator::FaultMode late;
    late.delay = std::chrono::seconds(2);
    service.setFaults("UpdateDevice", late);
    const std::size_t saves = requestsOf("UpdateDevice").size();
    harness.tap(*picker->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDevice", saves + 1));
    EXPECT_FALSE(picker->saveButton()->isEnabled());
    // A second place chosen while the save is under way is not what gets stored.
    defaults().set("schoolAddress", "Elsewhere");
    // Advancing 3 s passes the 2 s delay, so the reply arrives.
    harness.advance(3);
    const auto sent = lastParameters("UpdateDevice");
    EXPECT_EQ(sent[2], (std::pair<std::string, std::string>{"schoolAddress", kLotusRoad}));
    // The save sends the shortest form, "22.548", and these values are written unchanged to the
    // stored row.
    EXPECT_EQ(sent[3], (std::pair<std::string, std::string>{"schoolLat", "22.548"}));
    EXPECT_EQ(sent[4], (std::pair<std::string, std::string>{"schoolLng", "114.065"}));
    ASSERT_TRUE(waitFor([&] { return storedWatch().SchoolAddress == kLotusRoad; }));
    EXPECT_EQ(storedWatch().SchoolLat, "22.548");
    EXPECT_EQ(storedWatch().SchoolLng, "114.065");
    EXPECT_EQ(harness.toasts().back(), core::localized("edit_suc"));
    harness.settle();
    // An accepted save pops the picker.
    EXPECT_NE(navigation->topViewController(), picker);
}

TEST_F(PlacePickerTest, ALookupThatFindsNothingOrIsSupersededChangesNothing) {
    storeSchool("花园小学");
    defaults().set("schoolMapType", "0");
    const auto picker = openPicker<ScoolMapViewController>();
    // No gazetteer place is near 10, 10, so the lookup finds nothing. The tests expect a
    // select_right_location toast, the placeholder label and save off.
    picker->tapAt({10.0, 10.0});
    ASSERT_TRUE(waitFor([&] {
        harness.runPending();
        return !harness.toasts().empty() &&
               harness.toasts().back() == core::localized("select_right_location");
    }));
    EXPECT_EQ(picker->addressLabel()->text(), core::localized("get_location"));
    EXPECT_FALSE(picker->saveButton()->isEnabled());

    // The first point's answer comes after the second point's: it is dropped.
    simulator::FaultMode late;
    // The 5 s delay holds only the first tap's request. Faults are cleared once it has been sent,
    // so the second tap is answered at once.
    late.delay = std::chrono::seconds(5);
    service.setFaults("GetAddress", late);
    const std::size_t lookups = requestsOf("GetAddress").size();
    picker->tapAt({22.5431, 114.0579});
    ASSERT_TRUE(waitForAction("GetAddress", lookups + 1));
    service.clearFaults();
    picker->tapAt({22.5480, 114.0650});
    ASSERT_TRUE(addressShown(*picker, kLotusRoad));
    // Advancing 6 s delivers the late first reply. The label and school_coordinate_latitude still
    // hold the second point.
    harness.advance(6);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(picker->addressLabel()->text(), kLotusRoad);
    EXPECT_DOUBLE_EQ(defaults().doubleValue("school_coordinate_latitude"), 22.5480);
}

struct LateLookupCase {
    const char* name;
    bool home;
    const char* stored;     // the watch's stored place
    const char* shownFirst; // the label once the picker has appeared
    bool chooseFromList;    // else the search screen's back button
    const char* shown;      // the label after the return, and still after the late reply
    bool saves;             // save is enabled and sends the shown place
    map::Coordinate place;  // where the pin stands
};

TEST_F(PlacePickerTest, ALookupStillUnderWayDoesNotOverwriteAPlaceShownSince) {
    // The list rows expect the gazetteer place for the picker's kind with save on. The back row
    // keeps the stored school with save off.
    const std::vector<LateLookupCase> cases = {
        {"school: a place of the list",
         false,
         "",
         kCivicCentre,
         true,
         "Garden School",
         true,
         {22.54, 114.05}},
        {"home: a place of the list", true, "", kCivicCentre, true, "Lotus Estate", true, {22.545, 114.06}},
        {"school: back to the stored place",
         false,
         "花园小学",
         "花园小学",
         false,
         "花园小学",
         false,
         {22.54, 114.05}},
    };
    // The stored school coordinate, 22.54, 114.05, is where the third case expects the pin.
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
        "favourite_info", "SchoolLat", std::string("22.54"), std::string(kBindNumber));
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
        "favourite_info", "SchoolLng", std::string("114.05"), std::string(kBindNumber));
    for (const LateLookupCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        const std::string prefix = sample.home ? "home" : "school";
        const auto picker = openPickerOver(sample.home, sample.stored);
        ASSERT_TRUE(addressShown(*picker, sample.shownFirst));

        // A tap whose address comes late, after the parent has gone to the search and back.
        service.setFaults("GetAddress", simulator::FaultMode{.delay = std::chrono::seconds(5)});
        const std::size_t lookups = requestsOf("GetAddress").size();
        // The tap's lookup is held for 5 s, so its reply can arrive only after the search has been
        // visited.
        picker->tapAt({22.5480, 114.0650});
        ASSERT_TRUE(waitForAction("GetAddress", lookups + 1));
        service.clearFaults();
        // The right button opens the place search over the picker.
        harness.tap(*picker->rightBtn());
        harness.settle();
        const auto search = std::dynamic_pointer_cast<SearchViewController>(navigation->topViewController());
        ASSERT_NE(search, nullptr);
        // Row 0 is the nearby place for this picker. setviewinfo leaves the search without a
        // choice.
        if (sample.chooseFromList)
            harness.selectRow(*search->tableView(), {0, 0});
        else
            search->setviewinfo();
        harness.settle();
        ASSERT_EQ(navigation->topViewController(), picker);
        EXPECT_EQ(picker->addressLabel()->text(), sample.shown);

        // Advancing 6 s passes the 5 s delay, so the held reply arrives now.
        harness.advance(6);
        ASSERT_TRUE(waitForEveryReply()); // the late reply, which changes nothing
        EXPECT_EQ(picker->addressLabel()->text(), sample.shown);
        EXPECT_NEAR(pinOf(*picker).latitude, sample.place.latitude, 1e-9);
        expectPinView(*picker, sample.home);
        EXPECT_EQ(picker->saveButton()->isEnabled(), sample.saves);
        if (sample.saves) {
            // A list choice has already written the prefix's Address and _coordinate_latitude
            // defaults, and save sends those values.
            EXPECT_EQ(defaults().string(prefix + "Address"), sample.shown);
            EXPECT_DOUBLE_EQ(defaults().doubleValue(prefix + "_coordinate_latitude"), sample.place.latitude);
            const std::size_t saves = requestsOf("UpdateDevice").size();
            harness.tap(*picker->saveButton());
            ASSERT_TRUE(waitForAction("UpdateDevice", saves + 1));
            const auto sent = lastParameters("UpdateDevice");
            EXPECT_EQ(sent[2], (std::pair<std::string, std::string>{prefix + "Address", sample.shown}));
            // The latitude is sent as core::numberText formats it, so 22.54 is expected in that
            // form.
            EXPECT_EQ(sent[3].second, core::numberText(sample.place.latitude));
            ASSERT_TRUE(waitFor([&] { return picker->saveButton()->isEnabled(); }));
        }
        closeScreens();
    }
}

TEST_F(PlacePickerTest, ANearbySearchIsPickedThroughThePlaceSearch) {
    // An empty stored school makes type "0" fall back to the phone's position.
    storeSchool("");
    defaults().set("schoolMapType", "0");
    const auto picker = openPicker<ScoolMapViewController>();
    harness.tap(*picker->rightBtn());
    // The right button stays off, and "search" reads "0", until the search has been pushed and
    // left again.
    EXPECT_FALSE(picker->rightBtn()->isEnabled());
    EXPECT_EQ(defaults().string("search"), "0");
    harness.settle();
    const auto search = std::dynamic_pointer_cast<SearchViewController>(navigation->topViewController());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->title(), core::localized("nearby_school"));
    // Only the gazetteer's school matches the school keyword, so the list has one row.
    ASSERT_EQ(search->nameArr().size(), 1u);
    harness.selectRow(*search->tableView(), {0, 0});
    harness.settle();
    ASSERT_EQ(navigation->topViewController(), picker);
    EXPECT_EQ(picker->addressLabel()->text(), "Garden School");
    EXPECT_TRUE(picker->rightBtn()->isEnabled());
    EXPECT_TRUE(picker->saveButton()->isEnabled());
    EXPECT_NEAR(pinOf(*picker).latitude, 22.54, 1e-9);
    savePicture("school-picker-pin-and-circle");

    // A search that completes after its picker has left opens nothing.
    picker->showSearch();
    // The picker is popped at once after showSearch, and the test expects no search screen on top
    // afterwards.
    navigation->popViewController(false);
    harness.settle();
    EXPECT_EQ(std::dynamic_pointer_cast<SearchViewController>(navigation->topViewController()), nullptr);
}

TEST_F(PlacePickerTest, TheHomePickerClosesOnlyWhenTheServiceAccepts) {
    defaults().set("homeMapType", "0");
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "HomeAddress",
                                                                   std::string(""), std::string(kBindNumber));
    const auto picker = openPicker<HomeViewController>();
    ASSERT_TRUE(addressShown(*picker, kCivicCentre));
    savePicture("home-picker-pin-and-circle");
    // A request that fails in transport leaves the picker open with save enabled.
    simulator::FaultMode closed;
    // closeWithoutReply ends the request with no answer. The picker re-enables save and stays on
    // top.
    closed.closeWithoutReply = true;
    service.setFaults("UpdateDevice", closed);
    const std::size_t attempts = requestsOf("UpdateDevice").size();
    harness.tap(*picker->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDevice", attempts + 1));
    ASSERT_TRUE(waitFor([&] { return picker->saveButton()->isEnabled(); }));
    EXPECT_EQ(navigation->topViewController(), picker);
    service.clearFaults();

    // A reply with Code 2 counts as a refusal: an edit_fail toast, the stored row unchanged and
    // the picker still open.
    service.setResultText("UpdateDevice", R"({"Code":2,"Message":"x"})");
    const std::size_t saves = requestsOf("UpdateDevice").size();
    harness.tap(*picker->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDevice", saves + 1));
    // The home picker's first sent key is homeAddress, at the same index that school saves use for
    // schoolAddress.
    EXPECT_EQ(lastParameters("UpdateDevice")[2].first, "homeAddress");
    ASSERT_TRUE(waitFor([&] { return picker->saveButton()->isEnabled(); }));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), picker);
    EXPECT_EQ(harness.toasts().back(), core::localized("edit_fail"));
    EXPECT_EQ(storedWatch().HomeAddress, "");

    // nullopt brings back the simulator's default reply, which this test expects the picker to
    // accept.
    service.setResultText("UpdateDevice", std::nullopt);
    harness.tap(*picker->saveButton());
    ASSERT_TRUE(waitFor([&] { return storedWatch().HomeAddress == kCivicCentre; }));
    // The stored latitude is the phone position's, written as "22.5431".
    EXPECT_EQ(storedWatch().HomeLat, "22.5431");
    harness.settle();
    EXPECT_NE(navigation->topViewController(), picker);
    EXPECT_EQ(harness.toasts().back(), core::localized("edit_suc"));
}

// A tap while a save is under way: whatever ends the save, save stays off until the tapped point
// has its address, and then sends that point and not the place from before the tap.
TEST_F(PlacePickerTest, TheEndOfASaveWaitsForTheAddressOfATapMadeSince) {
    struct Row {
        const char* name;
        bool home;
        bool saveStalls; // else its reply comes 2 s late
        std::optional<std::string> saveResult;
        double tapAfter;      // seconds after the save was sent
        double saveEndsAfter; // seconds after the tap
        double lookupDelay;   // seconds the tapped point's address takes
        map::Coordinate tapped;
        const char* address; // none: the lookup finds nothing
    };
    // The same Code 2 reply is used for each refusal row.
    const std::string refusal = R"({"Code":2,"Message":"x"})";
    // The refusal rows tap at once; the 2 s save reply comes within the 3 s advanced, while the 5
    // s lookup is still out. The stall row sends no reply and expects the save to end within the
    // 10 s before the tap plus 11 s after it, with the lookup taking 15 s. The last row's tap
    // finds no address.
    const std::vector<Row> rows = {
        {"school: a refusal", false, false, refusal, 0, 3, 5, {22.5480, 114.0650}, kLotusRoad},
        {"home: a refusal", true, false, refusal, 0, 3, 5, {22.5480, 114.0650}, kLotusRoad},
        {"school: the time-out", false, true, std::nullopt, 10, 11, 15, {22.5480, 114.0650}, kLotusRoad},
        {"home: a refusal, then no address for the tap",
         true,
         false,
         refusal,
         0,
         3,
         5,
         {10.0, 10.0},
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string prefix = row.home ? "home" : "school";
        const auto picker = openPickerOver(row.home, "");
        ASSERT_TRUE(addressShown(*picker, kCivicCentre));
        ASSERT_TRUE(picker->saveButton()->isEnabled());

        // A stall holds the reply indefinitely, while the other rows answer after 2 s.
        service.setFaults("UpdateDevice", row.saveStalls
                                              ? simulator::FaultMode{.stall = true}
                                              : simulator::FaultMode{.delay = std::chrono::seconds(2)});
        service.setResultText("UpdateDevice", row.saveResult);
        const std::size_t saves = requestsOf("UpdateDevice").size();
        harness.tap(*picker->saveButton());
        ASSERT_TRUE(waitForAction("UpdateDevice", saves + 1));
        harness.advance(row.tapAfter);
        // The lookup delay is set in milliseconds, so 5 s becomes 5000.
        service.setFaults("GetAddress", {.delay = std::chrono::milliseconds(
                                             static_cast<long long>(row.lookupDelay * 1000))});
        const std::size_t lookups = requestsOf("GetAddress").size();
        picker->tapAt(row.tapped);
        ASSERT_TRUE(waitForAction("GetAddress", lookups + 1));
        const std::size_t toasts = harness.toasts().size();
        harness.advance(row.saveEndsAfter);
        // Only rows with a result text wait for an edit_fail toast; the stall row waits for none.
        if (row.saveResult) {
            ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toasts; }));
            EXPECT_EQ(harness.toasts().back(), core::localized("edit_fail"));
        }
        harness.runPending();
        // The save has ended, but the tap's lookup is still out, so save must stay off.
        EXPECT_FALSE(picker->saveButton()->isEnabled()) << "the tapped point has no address yet";
        EXPECT_EQ(picker->addressLabel()->text(), core::localized("get_location"));

        service.clearFaults();
        service.setResultText("UpdateDevice", std::nullopt);
        // For a refusal row this is 5 - 3 + 1 = 3 s, which moves the clock past the lookup's 5 s.
        harness.advance(row.lookupDelay - row.saveEndsAfter + 1);
        // A null address marks the row whose tap finds nothing. Save stays off and the row ends
        // there.
        if (!row.address) {
            ASSERT_TRUE(waitFor([&] {
                harness.runPending();
                return harness.toasts().back() == core::localized("select_right_location");
            }));
            EXPECT_FALSE(picker->saveButton()->isEnabled());
            closeScreens();
            continue;
        }
        ASSERT_TRUE(addressShown(*picker, row.address));
        ASSERT_TRUE(picker->saveButton()->isEnabled());
        harness.tap(*picker->saveButton());
        // Expects two UpdateDevice requests since the count was taken: the first save and this
        // one.
        ASSERT_TRUE(waitForAction("UpdateDevice", saves + 2));
        const auto sent = lastParameters("UpdateDevice");
        EXPECT_EQ(sent[2], (std::pair<std::string, std::string>{prefix + "Address", row.address}));
        // The latitude sent is the tapped point's, not the phone position shown before the tap.
        EXPECT_EQ(sent[3].second, core::numberText(row.tapped.latitude));
        ASSERT_TRUE(waitFor([&] {
            harness.runPending();
            return navigation->topViewController() != picker;
        }));
        closeScreens();
    }
}

TEST_F(PlacePickerTest, EachPickerShowsItsFailuresForItsOwnTime) {
    struct Row {
        bool home;
        double lookupFailureSeconds; // "select_right_location"
        double saveFailureSeconds;   // "edit_fail"
    };
    // The school picker shows both failure toasts for 3 s. The home picker shows the lookup
    // failure for 2 s and the save failure for 1 s.
    for (const Row& row : {Row{false, 3, 3}, Row{true, 2, 1}}) {
        SCOPED_TRACE(row.home ? "home" : "school");
        const auto picker = openPickerOver(row.home, "");
        ASSERT_TRUE(addressShown(*picker, kCivicCentre));
        // Cleared before each action, so back() is that action's toast.
        ui::kit::Toast::clearShown();
        picker->tapAt({10.0, 10.0});
        ASSERT_TRUE(waitFor([&] {
            harness.runPending();
            return !ui::kit::Toast::shown().empty();
        }));
        EXPECT_EQ(ui::kit::Toast::shown().back().text, core::localized("select_right_location"));
        EXPECT_EQ(ui::kit::Toast::shown().back().duration, row.lookupFailureSeconds);
        EXPECT_EQ(ui::kit::Toast::shown().back().bottomOffset, 50);

        picker->tapAt({22.5480, 114.0650});
        ASSERT_TRUE(addressShown(*picker, kLotusRoad));
        // This refusal applies only to the save; the lookup just before it was answered normally.
        service.setResultText("UpdateDevice", R"({"Code":2,"Message":"x"})");
        ui::kit::Toast::clearShown();
        harness.tap(*picker->saveButton());
        ASSERT_TRUE(waitFor([&] {
            harness.runPending();
            return !ui::kit::Toast::shown().empty();
        }));
        EXPECT_EQ(ui::kit::Toast::shown().back().text, core::localized("edit_fail"));
        EXPECT_EQ(ui::kit::Toast::shown().back().duration, row.saveFailureSeconds);
        EXPECT_EQ(ui::kit::Toast::shown().back().bottomOffset, 50);
        service.setResultText("UpdateDevice", std::nullopt);
        closeScreens();
    }
}

// A save accepted while the parent is on the place search closes nothing above the picker; back on
// the picker, it closes.
TEST_F(PlacePickerTest, ASaveAcceptedOverThePlaceSearchClosesThePickerOnceBackOnIt) {
    storeSchool("");
    defaults().set("schoolMapType", "0");
    const auto picker = openPicker<ScoolMapViewController>();
    ASSERT_TRUE(addressShown(*picker, kCivicCentre));
    // The 3 s delay keeps the save in flight while the right button pushes the search over the
    // picker.
    service.setFaults("UpdateDevice", simulator::FaultMode{.delay = std::chrono::seconds(3)});
    const std::size_t saves = requestsOf("UpdateDevice").size();
    harness.tap(*picker->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDevice", saves + 1));
    harness.tap(*picker->rightBtn());
    harness.settle();
    const auto search = std::dynamic_pointer_cast<SearchViewController>(navigation->topViewController());
    ASSERT_NE(search, nullptr);
    // Advancing 4 s delivers the reply. The row is updated, but the search stays on top.
    harness.advance(4);
    ASSERT_TRUE(waitFor([&] { return storedWatch().SchoolAddress == kCivicCentre; }));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), search);

    // The search's back button is found by its image name.
    ui::View* back = harness.findImage("back_normal");
    ASSERT_NE(back, nullptr);
    harness.tap(*back);
    harness.settle();
    const auto& stack = navigation->viewControllers();
    // Once back, the accepted save has removed the picker from the stack without sending another
    // request.
    EXPECT_EQ(std::find(stack.begin(), stack.end(), picker), stack.end());
    EXPECT_EQ(requestsOf("UpdateDevice").size(), saves + 1);
}

// The watch a picker is open for is released (its binding removed) while the parent is on it: the
// picker closes, and a save tapped before it has gone sends nothing about the watch. Both pickers.
TEST_F(PlacePickerTest, APickerOnTopClosesOnceItsWatchIsReleasedAndSavesNothing) {
    for (const bool home : {false, true}) {
        SCOPED_TRACE(home ? "home" : "school");
        // Opened for Tom, who then stops being the current watch before his binding goes.
        ASSERT_TRUE(storeWatchesAsSignedIn("1001", kTom));
        defaults().set(home ? "homeMapType" : "schoolMapType", "0");
        // Both branches are cast to the base pointer so the conditional has one type.
        const auto picker =
            home ? std::static_pointer_cast<PlacePickerViewController>(openPicker<HomeViewController>())
                 : openPicker<ScoolMapViewController>();
        picker->tapAt({22.5480, 114.0650});
        ASSERT_TRUE(addressShown(*picker, kLotusRoad));
        ASSERT_TRUE(picker->saveButton()->isEnabled());
        // Making kBindNumber current means the picker's watch, Tom, is no longer the current
        // watch.
        defaults().set("binnumber", kBindNumber);
        const std::size_t saves = requestsOf("UpdateDevice").size();

        // The device is removed and its release announced in the same turn, before any settle.
        WatchListImport::removeDevice(DataManager::shareInstance(), kTomId);
        WatchRelease::announce(kTomId);
        // The save's action in the same turn, before the picker's closing has covered its button.
        picker->saveBtn();
        harness.settle();
        ASSERT_TRUE(waitForEveryReply());
        const auto& stack = navigation->viewControllers();
        EXPECT_EQ(std::find(stack.begin(), stack.end(), picker), stack.end()) << "the picker closed";
        // The request count must not grow: the save sent nothing.
        EXPECT_EQ(requestsOf("UpdateDevice").size(), saves);
        closeScreens();
    }
}

TEST_F(PlacePickerTest, TheMapTypeAndZoomButtons) {
    storeSchool("花园小学");
    defaults().set("schoolMapType", "0");
    const auto picker = openPicker<ScoolMapViewController>();
    // Each tap toggles mapType between 0 and 1, and 1 shows the satellite map.
    harness.tap(*picker->mapButton());
    EXPECT_EQ(picker->mapType(), 1);
    EXPECT_EQ(picker->mapView()->mapType(), map::MapType::satellite);
    harness.tap(*picker->mapButton());
    EXPECT_EQ(picker->mapType(), 0);
    // Back on type 0, the button shows the satellite_maps image.
    EXPECT_EQ(picker->mapButton()->currentBackgroundImage(), gfx::Image::named("satellite_maps"));
    const double before = picker->mapView()->span().latitudeDelta;
    // Zomm halves the latitude span.
    picker->Zomm();
    EXPECT_NEAR(picker->mapView()->span().latitudeDelta, before / 2, before * 1e-6);
    // Forty Zemm calls must leave the latitude span at or below 130.
    for (int step = 0; step < 40; ++step)
        picker->Zemm();
    EXPECT_LE(picker->mapView()->span().latitudeDelta, 130);
}

} // namespace
