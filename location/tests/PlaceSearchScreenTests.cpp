/*
 * Tests the place search (SearchViewController) and its results screen (SearchNameViewController)
 * as opened from the school, home and fence pickers. MapPickHandoff::prepareSearch records which
 * picker opened the search. A choice then writes that picker's prefixed MapType, MapLa, MapLo and,
 * for school and home, MapNa defaults, and pops back to the picker. The fixture installs a
 * three-place gazetteer, stores one watch with device id 2001 and sets the phone's position.
 * openSearchFrom pushes the picker, when one is given, and then a search listing two fixed nearby
 * places.
 */
#include "location/ElectronicMapViewController.h"
#include "location/HomeViewController.h"
#include "location/MapPickHandoff.h"
#include "location/ScoolMapViewController.h"
#include "location/SearchNameViewController.h"
#include "location/SearchViewController.h"
#include "platform/core/Localization.h"
#include "platform/map/GazetteerProvider.h"
#include "platform/map/PlaceProvider.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "shell/tests/ScreenTest.h"
#include "store/DataManager.h"

#include <algorithm>

namespace {

// The keywords decide which free-text searches match the place.
map::GazetteerProvider::Place place(std::string name, map::Coordinate at, std::vector<std::string> keywords) {
    map::Placemark placemark;
    placemark.coordinate = at;
    placemark.name = std::move(name);
    return {placemark, std::move(keywords)};
}

// Only the placemark is taken, so the item carries no keywords.
map::MapItem item(const std::string& name, map::Coordinate at) {
    return {name, place(name, at, {}).placemark};
}

class PlaceSearchScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Near School is close to the phone's position and Far School is far away; both match
        // "school". Only Lotus Park matches "park".
        map::PlaceProvider::install(
            std::make_shared<map::GazetteerProvider>(std::vector<map::GazetteerProvider::Place>{
                place("Near School", {22.546, 114.058}, {"school"}),
                place("Far School", {39.9, 116.4}, {"school"}),
                place("Lotus Park", {22.554, 114.058}, {"park"}),
            }));
        DataManager& store = DataManager::shareInstance();
        // Both tables must exist before the watch is added. Its DeviceID 2001 is the device later
        // given a stored position.
        store.createDeviceTable();
        store.createLocation();
        DeviceModel watch;
        watch.BindNumber = "860000000000001";
        watch.DeviceID = "2001";
        store.addFavourite(watch);
        defaults().set("binnumber", "860000000000001");
        defaults().set("myLa", 22.5431);
        defaults().set("myLo", 114.0579);
        navigation = harness.showInNavigation(std::make_shared<ui::ViewController>());
    }
    void TearDown() override {
        map::PlaceProvider::install(nullptr);
        ScreenTest::TearDown();
    }

    // The picker opens the search as it will: the handoff's keys, its nearby places, the push.
    std::shared_ptr<SearchViewController> openSearchFrom(const std::shared_ptr<ui::ViewController>& picker,
                                                         MapPickHandoff::Picker kind) {
        // With no picker nothing is pushed and the handoff is not prepared again, so the kind set
        // by the last call stays in force.
        if (picker) {
            navigation->pushViewController(picker, false);
            MapPickHandoff::prepareSearch(kind);
        }
        auto search = made<SearchViewController>();
        // Two fixed nearby places are listed, so a tap can find "Pine Estate" by its name.
        search->setNameArr(
            {item("Garden School", {22.540, 114.050}), item("Pine Estate", {22.549, 114.065})});
        navigation->pushViewController(search, true);
        harness.settle();
        return search;
    }

    // Types text into a cleared field and presses return. Returns the results screen on top, or
    // null if none was pushed.
    std::shared_ptr<SearchNameViewController> searchFor(SearchViewController& search,
                                                        const std::string& text) {
        harness.clear(*search.searchBar()->textField());
        harness.type(*search.searchBar()->textField(), text);
        harness.pressReturn(*search.searchBar()->textField());
        harness.settle();
        return std::dynamic_pointer_cast<SearchNameViewController>(navigation->topViewController());
    }

    static std::vector<std::string> names(const std::vector<map::MapItem>& items) {
        std::vector<std::string> found;
        for (const auto& entry : items)
            found.push_back(entry.name);
        return found;
    }
};

TEST_F(PlaceSearchScreenTest, AListedPlaceIsWrittenForItsPickerWhichIsShownAgain) {
    struct Row {
        MapPickHandoff::Picker kind;
        std::shared_ptr<ui::ViewController> picker;
        std::string prefix;
        bool named;
    };
    // The fence picker writes under the "ele" prefix and stores no name.
    const std::vector<Row> rows = {
        {MapPickHandoff::Picker::School, made<ScoolMapViewController>(), "school", true},
        {MapPickHandoff::Picker::Home, made<HomeViewController>(), "home", true},
        {MapPickHandoff::Picker::Fence, made<ElectronicMapViewController>(), "ele", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefix);
        auto search = openSearchFrom(row.picker, row.kind);
        // Opening the search copies myLa into mylocationLa.
        EXPECT_EQ(defaults().doubleValue("mylocationLa"), 22.5431);
        if (row.prefix == "school")
            savePicture("place_search");
        harness.tap("Pine Estate");
        harness.settle();
        EXPECT_EQ(navigation->topViewController(), row.picker);
        // A listed choice writes type "1" along with its coordinate.
        EXPECT_EQ(defaults().string(row.prefix + "MapType"), "1");
        EXPECT_EQ(defaults().doubleValue(row.prefix + "MapLa"), 22.549);
        EXPECT_EQ(defaults().doubleValue(row.prefix + "MapLo"), 114.065);
        EXPECT_EQ(defaults().string(row.prefix + "MapNa"),
                  row.named ? std::optional<std::string>("Pine Estate") : std::nullopt);
        // Each row starts again from the root.
        navigation->popToRootViewController(false);
        harness.settle();
    }
}

TEST_F(PlaceSearchScreenTest, TheWatchsAndThePhonesPositions) {
    auto picker = made<HomeViewController>();
    auto search = openSearchFrom(picker, MapPickHandoff::Picker::Home);
    // No position is stored for the watch yet, so the search stays on top and writes no home keys.
    harness.tap(core::localized("watch_location"));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), search) << "no stored position: nothing to hand over";
    EXPECT_FALSE(defaults().contains("homeMapType"));
    EXPECT_FALSE(defaults().contains("homeMapLa"));
    // The picker beneath looks its own place up meanwhile and may toast after the search.
    const auto toasts = harness.toasts();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), core::localized("Temporarily_no_data")), toasts.end());

    harness.tap(core::localized("phone_location"));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), picker);
    // The phone's position writes type "3" and no coordinate.
    EXPECT_EQ(defaults().string("homeMapType"), "3");
    EXPECT_FALSE(defaults().contains("homeMapLa")) << "the picker takes mylocationLa and mylocationLo";

    LocationModel fix;
    fix.Device = "2001";
    fix.Latitude = "22.5431";
    fix.Longitude = "114.0579";
    DataManager::shareInstance().addLocationDeviceID(fix);
    // A null picker reuses the Home handoff prepared above.
    openSearchFrom(nullptr, MapPickHandoff::Picker::Home);
    harness.tap(core::localized("watch_location"));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), picker);
    // With a stored position for device 2001, type "2" is written together with that position.
    EXPECT_EQ(defaults().string("homeMapType"), "2");
    EXPECT_EQ(defaults().doubleValue("homeMapLa"), 22.5431);
    EXPECT_EQ(defaults().doubleValue("homeMapLo"), 114.0579);
}

TEST_F(PlaceSearchScreenTest, BackWritesNoChoiceForEveryPicker) {
    auto picker = made<ScoolMapViewController>();
    for (const char* key : {"schoolMapType", "homeMapType", "eleMapType"})
        defaults().set(key, "1");
    openSearchFrom(picker, MapPickHandoff::Picker::School);
    // The back button writes "0" for all three pickers' types, not only for the school picker that
    // opened the search.
    harness.tap(*navigation->navigationBar().topItem()->leftBarButtonItem()->customView());
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), picker);
    for (const char* key : {"schoolMapType", "homeMapType", "eleMapType"})
        EXPECT_EQ(defaults().string(key), "0") << key;
}

TEST_F(PlaceSearchScreenTest, FreeTextSearchesListOnlyTheirOwnPlacesAndAChoiceLeavesTheSearch) {
    auto picker = made<ScoolMapViewController>();
    auto search = openSearchFrom(picker, MapPickHandoff::Picker::School);
    auto schools = searchFor(*search, "school");
    ASSERT_NE(schools, nullptr);
    EXPECT_EQ(schools->title(), core::localized("search_result"));
    // The results are the whole gazetteer's matches, nearest to the phone first.
    EXPECT_EQ(names(schools->nameArr()), (std::vector<std::string>{"Near School", "Far School"}))
        << "the whole earth, nearest first";
    savePicture("place_search_results");

    harness.tap(*navigation->navigationBar().topItem()->leftBarButtonItem()->customView());
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), search);
    EXPECT_EQ(defaults().string("schoolMapType"), "0");
    // Back from the results writes only the school picker's type, and eleMapType is still absent.
    EXPECT_FALSE(defaults().contains("eleMapType")) << "back from the results leaves the fence's";

    auto parks = searchFor(*search, "park");
    ASSERT_NE(parks, nullptr);
    EXPECT_EQ(names(parks->nameArr()), std::vector<std::string>{"Lotus Park"});
    EXPECT_EQ(names(search->searchResults()), std::vector<std::string>{"Lotus Park"});
    // A choice on the results pops both the results screen and the search.
    harness.selectRow(*parks->tableView(), {0, 0});
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), picker) << "the search screen is left as well";
    EXPECT_EQ(defaults().string("schoolMapNa"), "Lotus Park");
    EXPECT_EQ(defaults().string("schoolMapType"), "1");

    auto again = openSearchFrom(nullptr, MapPickHandoff::Picker::School);
    auto none = searchFor(*again, "hospital");
    ASSERT_NE(none, nullptr);
    // A search with no match still pushes a results screen, with an empty list.
    EXPECT_TRUE(none->nameArr().empty()) << "an empty list is shown too";
}

TEST_F(PlaceSearchScreenTest, ASearchCompletingOnceItsScreenIsNoLongerOnTopOpensNothing) {
    auto picker = made<ScoolMapViewController>();
    auto search = openSearchFrom(picker, MapPickHandoff::Picker::School);
    const auto resultScreens = [&] {
        return std::count_if(navigation->viewControllers().begin(), navigation->viewControllers().end(),
                             [](const auto& screen) {
                                 return std::dynamic_pointer_cast<SearchNameViewController>(screen) != nullptr;
                             });
    };
    // Two quick presses of search: one list of results.
    ui::TextField& field = *search->searchBar()->textField();
    harness.type(field, "school");
    // Return is pressed twice in a row, and only one results screen may be pushed.
    field.pressReturn();
    field.pressReturn();
    harness.settle();
    EXPECT_EQ(resultScreens(), 1);
    harness.tap(*navigation->navigationBar().topItem()->leftBarButtonItem()->customView());
    harness.settle();
    ASSERT_EQ(navigation->topViewController(), search);

    // The parent takes the phone's position before the search has answered.
    harness.clear(field);
    harness.type(field, "park");
    field.pressReturn();
    // showPhoneLocation returns to the picker before the "park" search answers, so no results
    // screen is pushed afterwards.
    search->showPhoneLocation();
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), picker);
    EXPECT_EQ(resultScreens(), 0);
}

TEST_F(PlaceSearchScreenTest, WithoutItsPickerInTheStackAChoiceReturnsToTheSearch) {
    defaults().set("search", "1");
    // No picker is pushed, and Home is the handoff's kind.
    auto search = openSearchFrom(nullptr, MapPickHandoff::Picker::Home);
    auto results = searchFor(*search, "school");
    ASSERT_NE(results, nullptr);
    harness.selectRow(*results->tableView(), {0, 0});
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), search);
    // The choice writes homeMapNa, and with no picker in the stack only the results screen is
    // popped.
    EXPECT_EQ(defaults().string("homeMapNa"), results->nameArr().front().name);
}

} // namespace
