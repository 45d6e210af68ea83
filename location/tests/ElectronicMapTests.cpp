/*
 * Tests the fence editor against the simulated service. Each test opens an editor in one of two
 * ways: from the fence list, whose simulated reply holds two fences, or pushed directly with a
 * record and the settings the list writes. It then checks the editor's circle overlay, radius
 * label, slider and three switches, and the SaveGeoFence or DeleteGeoFence parameters it sends.
 * Delays set through FaultMode keep a request under way, so a repeated tap or a navigation step
 * happens before the reply. harness.advance then moves the clock past the delay so the reply can
 * land.
 */
#include "location/ElectronicMapViewController.h"
#include "location/ElectronicViewController.h"
#include "location/SearchViewController.h"
#include "location/tests/GuardScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/map/Annotation.h"
#include "platform/map/Circle.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class ElectronicMapTest : public GuardScreenTest {
protected:
    // The phone's position, which a new fence falls back to when the watch has no stored position;
    // the first test expects the editor centred on exactly these values.
    void SetUp() override {
        GuardScreenTest::SetUp();
        defaults().set("myLa", 22.5431);
        defaults().set("myLo", 114.0579);
    }
    std::shared_ptr<ElectronicViewController> openList() {
        // Waits for the simulated list's two fences and then runs pending work so the table's
        // cells exist. A null screen is returned as it is, and the caller checks it.
        const auto list = open<ElectronicViewController>("showWeiLan", "GetGeoFenceList");
        if (list)
            waitFor([&] { return list->nameArr().size() == 2; });
        harness.runPending();
        return list;
    }
    // The editor of a fence, with the settings the list writes before it pushes one.
    std::shared_ptr<ElectronicMapViewController> openEditor(const json& record) {
        auto editor = made<ElectronicMapViewController>();
        editor->setDic(record);
        // Written before the push, with the same values the list writes when it opens a fence for
        // editing (addOrEdit "0", eleType "0", the id and the name).
        defaults().set("addOrEdit", "0");
        defaults().set("eleType", "0");
        defaults().set("eleMapType", "0");
        // value() falls back to "" when the record has no such key.
        defaults().set("genfenceidddd", record.value("GeofenceID", ""));
        defaults().set("genfencenameee", record.value("FenceName", ""));
        navigation->pushViewController(editor, false);
        harness.settle();
        return editor;
    }
    // The list's fence of that row, opened on the map from its panel.
    std::shared_ptr<ElectronicMapViewController> openFenceOnTheMap(ElectronicViewController& list, int row) {
        // Selecting the row opens the list's panel, and its check_fence button pushes the editor.
        // The cast gives null if anything else ends up on top.
        harness.selectRow(*list.tableView(), {0, row});
        harness.tap(core::localized("check_fence"));
        harness.settle();
        return std::dynamic_pointer_cast<ElectronicMapViewController>(navigation->topViewController());
    }
    void confirm(ElectronicMapViewController& editor) {
        // The submit button must bring up the bgView panel first. In this void helper a failed
        // ASSERT returns only from confirm, so the test goes on but is marked failed.
        harness.tap(*editor.submitButton());
        ASSERT_FALSE(editor.bgView()->isHidden());
        harness.tap(*editor.confirmButton());
    }
    static double circleRadius(ElectronicMapViewController& editor) {
        // Gives -1 unless the map holds exactly one overlay and it is a Circle. For example, after
        // clean() removes the circle, the result is -1, so a missing or extra overlay fails any
        // radius check.
        const auto circles = editor.mapView()->overlays();
        const auto circle =
            circles.size() == 1 ? std::dynamic_pointer_cast<map::Circle>(circles.front()) : nullptr;
        return circle ? circle->radius() : -1;
    }
    static std::string sent(const std::vector<std::pair<std::string, std::string>>& parameters,
                            const std::string& key) {
        // Returns the first parameter of that name, or "(none)" when it is absent, so a missing
        // parameter cannot pass a comparison with "".
        for (const auto& [name, value] : parameters)
            if (name == key)
                return value;
        return "(none)";
    }
};

TEST_F(ElectronicMapTest, ANewFenceOfAWatchWithoutPositionIsCentredOnThePhoneAndSavedOnce) {
    // Removes the stored position of device 2001, so the new editor has only the phone's position
    // from SetUp to centre on.
    DataManager::shareInstance().deleteLocationWithDeviceID(std::string("2001"));
    const auto list = openList();
    ASSERT_NE(list, nullptr);
    harness.tap(*list->addButton());
    harness.settle();
    const auto editor =
        std::dynamic_pointer_cast<ElectronicMapViewController>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    // Both the editor's coordinate and locationCar take the phone's position.
    EXPECT_NEAR(editor->coordinate().latitude, 22.5431, 1e-9);
    EXPECT_NEAR(editor->locationCar().longitude, 114.0579, 1e-9);
    // The default radius is 500 m at slider value 50, since the slider value times 10 gives
    // metres.
    EXPECT_EQ(circleRadius(*editor), 500);
    EXPECT_EQ(editor->radiusLabel()->text(), core::localized("radius") + ": 500" + core::localized("m"));
    EXPECT_FLOAT_EQ(editor->slider()->value(), 50);
    EXPECT_TRUE(editor->swip1()->isOn() && editor->swip2()->isOn() && editor->swip3()->isOn());
    // A new fence has no deletion, so the delete button's container stays hidden.
    EXPECT_TRUE(editor->deleteButton()->superview()->isHidden());
    harness.tap(*editor->submitButton());
    harness.type(*editor->nameTextView(), "Park");
    harness.pressReturn(*editor->nameTextView());
    savePicture("geofence-editor-circle-and-panel");

    // The answer waits on the clock, so a second tap comes while the first save is under way.
    simulator::FaultMode late;
    late.delay = std::chrono::seconds(2);
    service.setFaults("SaveGeoFence", late);
    // The count is taken first, so the later check counts only this test's saves.
    const std::size_t saves = requestsOf("SaveGeoFence").size();
    harness.tap(*editor->confirmButton());
    ASSERT_TRUE(waitForAction("SaveGeoFence", saves + 1));
    // A second submit and confirm while the first save still waits on its 2 s delay.
    confirm(*editor);
    // Three seconds passes the two-second delay, so the single reply lands.
    harness.advance(3);
    const auto parameters = lastParameters("SaveGeoFence");
    // A new fence is sent with id "0".
    EXPECT_EQ(sent(parameters, "geoFenceId"), "0");
    EXPECT_EQ(sent(parameters, "fenceName"), "Park");
    // Entry, exit and enable joined in that order; "111" means all three switches were on.
    EXPECT_EQ(sent(parameters, "entry") + sent(parameters, "exit") + sent(parameters, "enable"), "111");
    // Latitude and longitude with six decimals each, then a hyphen and the radius in metres.
    EXPECT_EQ(sent(parameters, "latAndLng"), "22.543100,114.057900-500");
    ASSERT_TRUE(waitFor([&] {
        // Runs queued work between checks so the pop back to the list can happen.
        harness.runPending();
        return navigation->topViewController() == list;
    }));
    // Only one SaveGeoFence went out despite the two confirms.
    EXPECT_EQ(requestsOf("SaveGeoFence").size(), saves + 1);
    EXPECT_EQ(harness.toasts().back(), core::localized("add_success"));
    // The refetched list shows the new fence as a third row.
    ASSERT_TRUE(waitFor([&] { return list->nameArr().size() == 3; }));
}

TEST_F(ElectronicMapTest, TheRadiusFollowsTheRecordAndTheSlider) {
    const json record = {{"GeofenceID", "5002"}, {"FenceName", "Home"}, {"Entry", "1"},
                         {"Exit", "0"},          {"Enable", "1"},       {"Lat", "22.5480"},
                         {"Lng", "114.0650"},    {"Radii", "800"}};
    const auto editor = openEditor(record);
    // The record's Radii of 800 gives an 800 m circle and slider value 80.
    EXPECT_EQ(circleRadius(*editor), 800);
    EXPECT_FLOAT_EQ(editor->slider()->value(), 80);
    EXPECT_EQ(editor->radiusLabel()->text(), core::localized("radius") + ": 800" + core::localized("m"));
    // swip1 follows Entry "1" and swip2 follows Exit "0".
    EXPECT_TRUE(editor->swip1()->isOn());
    EXPECT_FALSE(editor->swip2()->isOn());
    EXPECT_EQ(editor->nameTextView()->text(), "Home");
    EXPECT_FALSE(editor->deleteButton()->superview()->isHidden());

    // Sliding to 73.6 shows 730 m: the whole part 73 times 10.
    harness.slide(*editor->slider(), 73.6f);
    EXPECT_EQ(editor->radiusLabel()->text(), core::localized("radius") + ": 730" + core::localized("m"));
    // The label and the save take the whole part, the circle the value itself.
    editor->slider()->setValue(73.6f);
    // sliderAtion is called directly after setValue so the circle is redrawn from 73.6, giving 736
    // m.
    editor->sliderAtion();
    EXPECT_NEAR(circleRadius(*editor), 736, 1e-3);
    EXPECT_EQ(editor->radiusLabel()->text(), core::localized("radius") + ": 730" + core::localized("m"));
    const std::size_t saves = requestsOf("SaveGeoFence").size();
    // A reply with Code 0 whose message is a localization key.
    service.setResultText("SaveGeoFence", R"({"Code":0,"Message":"edit_fail"})");
    confirm(*editor);
    ASSERT_TRUE(waitForAction("SaveGeoFence", saves + 1));
    const auto parameters = lastParameters("SaveGeoFence");
    EXPECT_EQ(sent(parameters, "geoFenceId"), "5002");
    // The save carries the label's 730 m and the record's position in six-decimal form.
    EXPECT_EQ(sent(parameters, "latAndLng"), "22.548000,114.065000-730");
    // A refusal, Code 0 included, shows the message and keeps the editor open.
    ASSERT_TRUE(waitFor([&] { return !editor->isSending(); }));
    EXPECT_EQ(harness.toasts().back(), core::localized("edit_fail"));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), editor);

    // A record of 300 m shows 300 m, but the slider stops at 50.
    closeScreens();
    // A copy of the record with a 300 m radius.
    json small = record;
    small["Radii"] = "300";
    const auto other = openEditor(small);
    EXPECT_EQ(circleRadius(*other), 300);
    EXPECT_FLOAT_EQ(other->slider()->value(), 50);
    // clean() removes the circle and resets the label, which then has no space after the colon,
    // unlike the other label texts.
    other->clean();
    EXPECT_TRUE(other->mapView()->overlays().empty());
    EXPECT_EQ(other->radiusLabel()->text(), core::localized("radius") + ":0" + core::localized("m"));
}

TEST_F(ElectronicMapTest, ASwitchIsOnForAnyValueButZero) {
    struct Row {
        json value;
        bool on;
    };
    // The same value goes to Entry and Enable, both as strings and as bare json; "", "off" and
    // null count as off like zero.
    for (const Row& row : {Row{"1", true}, Row{"2", true}, Row{2, true}, Row{"-1", true}, Row{"0", false},
                           Row{0, false}, Row{"", false}, Row{"off", false}, Row{nullptr, false}}) {
        SCOPED_TRACE(row.value.dump());
        const json record = {{"GeofenceID", "5002"}, {"FenceName", "Home"}, {"Entry", row.value},
                             {"Exit", "0"},          {"Enable", row.value}, {"Lat", "22.5480"},
                             {"Lng", "114.0650"},    {"Radii", "800"}};
        const auto editor = openEditor(record);
        EXPECT_EQ(editor->swip1()->isOn(), row.on);
        // Exit stays "0" in every row, so swip2 stays off.
        EXPECT_FALSE(editor->swip2()->isOn());
        EXPECT_EQ(editor->swip3()->isOn(), row.on);
        // Comparing json with "2" is true only for the string "2", not for the number 2.
        if (row.value == "2") {
            // Saved unchanged, the switch goes back as on.
            const std::size_t saves = requestsOf("SaveGeoFence").size();
            confirm(*editor);
            ASSERT_TRUE(waitForAction("SaveGeoFence", saves + 1));
            const auto parameters = lastParameters("SaveGeoFence");
            // Saved unchanged, a record holding "2" goes back as "1"; exit stays "0", so the
            // result reads "101".
            EXPECT_EQ(sent(parameters, "entry") + sent(parameters, "exit") + sent(parameters, "enable"), "101");
            ASSERT_TRUE(waitFor([&] { return !editor->isSending(); }));
        }
        // Each row starts from a fresh editor.
        closeScreens();
    }
}

TEST_F(ElectronicMapTest, ADeletionReturnsToTheListWhichShowsTheServicesFences) {
    const auto list = openList();
    ASSERT_NE(list, nullptr);
    // Row 1 of the simulated list is fence 5002.
    const auto editor = openFenceOnTheMap(*list, 1);
    ASSERT_NE(editor, nullptr);
    const std::size_t deletions = requestsOf("DeleteGeoFence").size();
    harness.tap(*editor->deleteButton());
    ASSERT_TRUE(waitForAction("DeleteGeoFence", deletions + 1));
    EXPECT_EQ(sent(lastParameters("DeleteGeoFence"), "geoFenceId"), "5002");
    ASSERT_TRUE(waitFor([&] {
        harness.runPending();
        return navigation->topViewController() == list;
    }));
    EXPECT_EQ(harness.toasts().back(), core::localized("del_success"));
    ASSERT_TRUE(waitFor([&] { return list->nameArr().size() == 1; }));
    // The refetched list keeps only the other demo fence, 5001.
    EXPECT_EQ(list->nameArr().front().geofenceId(), "5001");
}

// A change the service accepts while the parent is on the place search closes nothing above the
// editor; back on it, the editor returns to the list, so a deleted fence cannot be saved back nor
// an added one added again.
TEST_F(ElectronicMapTest, AChangeAcceptedOverThePlaceSearchClosesTheEditorOnceBackOnIt) {
    struct Row {
        const char* name;
        const char* action;
        const char* toast;
        int fencesAdded; // to the list fetched again
    };
    const std::vector<Row> rows = {
        {"a deletion", "DeleteGeoFence", "del_success", -1},
        {"an added fence", "SaveGeoFence", "add_success", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto list = open<ElectronicViewController>("showWeiLan", "GetGeoFenceList");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(waitFor([&] { return !list->nameArr().empty(); }));
        harness.runPending();
        const std::size_t fences = list->nameArr().size();
        // The row's action decides whether the editor comes from a list row (deletion) or from the
        // add button.
        const bool deleting = std::string(row.action) == "DeleteGeoFence";
        std::shared_ptr<ElectronicMapViewController> editor;
        if (deleting) {
            editor = openFenceOnTheMap(*list, 1);
        } else {
            harness.tap(*list->addButton());
            harness.settle();
            editor = std::dynamic_pointer_cast<ElectronicMapViewController>(navigation->topViewController());
        }
        ASSERT_NE(editor, nullptr);
        // A three-second delay keeps the change under way while the test moves on to the search.
        service.setFaults(row.action, simulator::FaultMode{.delay = std::chrono::seconds(3)});
        const std::size_t sent = requestsOf(row.action).size();
        if (deleting)
            harness.tap(*editor->deleteButton());
        else
            confirm(*editor);
        ASSERT_TRUE(waitForAction(row.action, sent + 1));
        // On to the place search while the change is under way.
        harness.tap(*editor->rightBtn());
        ASSERT_TRUE(waitFor([&] {
            harness.runPending();
            return std::dynamic_pointer_cast<SearchViewController>(navigation->topViewController()) !=
                   nullptr;
        }));
        const auto search = navigation->topViewController();
        // Four seconds passes the three-second delay.
        harness.advance(4);
        ASSERT_TRUE(waitFor([&] {
            harness.runPending();
            return !editor->isSending();
        }));
        harness.settle();
        EXPECT_EQ(harness.toasts().back(), core::localized(row.toast));
        EXPECT_EQ(navigation->topViewController(), search) << "nothing above the editor closes";
        // Cleared so the list's refetch on return is not delayed.
        service.clearFaults();

        // The back control is found by its image.
        ui::View* back = harness.findImage("back_normal");
        ASSERT_NE(back, nullptr);
        harness.tap(*back);
        ASSERT_TRUE(waitFor([&] {
            // The clock moves a tenth of a second per check until the editor has left.
            harness.advance(0.1);
            return navigation->topViewController() == list;
        }));
        // Returning to the editor does not send the change a second time.
        EXPECT_EQ(requestsOf(row.action).size(), sent + 1);
        ASSERT_TRUE(waitFor([&] {
            // The count goes through int because fencesAdded can be -1; for example, 2 fences plus
            // -1 leaves 1 row.
            return list->nameArr().size() ==
                   static_cast<std::size_t>(static_cast<int>(fences) + row.fencesAdded);
        }));
        closeScreens();
    }
}

TEST_F(ElectronicMapTest, ANewFenceFollowsATapAndThenThePlacePicked) {
    // A new fence with eleType "1", written before the push.
    defaults().set("addOrEdit", "1");
    defaults().set("eleType", "1");
    defaults().set("eleMapType", "0");
    auto editor = made<ElectronicMapViewController>();
    navigation->pushViewController(editor, false);
    harness.settle();
    const std::string label = editor->radiusLabel()->text();
    // A tap moves the coordinate and the single pin and keeps the 500 m circle.
    editor->tapAt({22.55, 114.06});
    EXPECT_NEAR(editor->coordinate().latitude, 22.55, 1e-9);
    ASSERT_EQ(editor->mapView()->annotations().size(), 1u);
    EXPECT_NEAR(editor->mapView()->annotations().front()->coordinate().longitude, 114.06, 1e-9);
    EXPECT_EQ(circleRadius(*editor), 500);
    // The tap leaves the radius label as it was.
    EXPECT_EQ(editor->radiusLabel()->text(), label);

    // showNext rewrites eleType to "0" and sets search to "2" before the search screen appears.
    editor->showNext();
    EXPECT_EQ(defaults().string("eleType"), "0");
    EXPECT_EQ(defaults().string("search"), "2");
    ASSERT_TRUE(waitFor([&] {
        harness.runPending();
        return std::dynamic_pointer_cast<SearchViewController>(navigation->topViewController()) != nullptr;
    }));
    const auto search = std::dynamic_pointer_cast<SearchViewController>(navigation->topViewController());
    EXPECT_EQ(search->title(), core::localized("search_school"));
    // Picking a place pops back to the editor and stores the place in eleMapLa.
    search->showLocation();
    harness.settle();
    ASSERT_EQ(navigation->topViewController(), editor);
    const double lat = defaults().doubleValue("eleMapLa");
    // A whole part of zero would mean no place was stored.
    ASSERT_NE(static_cast<int>(lat), 0);
    EXPECT_NEAR(editor->coordinate().latitude, lat, 1e-9);
    // After the pick, all three switches are off and the slider and circle keep their defaults.
    EXPECT_FALSE(editor->swip1()->isOn() || editor->swip2()->isOn() || editor->swip3()->isOn());
    EXPECT_FLOAT_EQ(editor->slider()->value(), 50);
    EXPECT_EQ(circleRadius(*editor), 500);
    EXPECT_TRUE(editor->rightBtn()->isEnabled());
}

} // namespace
