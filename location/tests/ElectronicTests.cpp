/*
 * Tests the fence list screen. It fetches GetGeoFenceList from the simulated service and shows
 * each fence's name and alarm mode in rows. Selecting a row opens a bgView panel, whose OK sends
 * SaveGeoFence and whose delete sends DeleteGeoFence, after which the list is fetched again.
 * record and list build replies, so tests can mix numeric and string fields and reorder rows.
 * refresh drives loadData and waits for a row count, and modes reads every row's mode label. The
 * last test checks GeoFenceRecord::latAndLng's text directly.
 */
#include "location/ElectronicMapViewController.h"
#include "location/ElectronicTableViewCell.h"
#include "location/ElectronicViewController.h"
#include "location/GeoFenceRecord.h"
#include "location/tests/GuardScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/gfx/Contrast.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/PictureContrast.h"
#include "platform/ui/render/Screenshot.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using Parameter = std::pair<std::string, std::string>;

// GeofenceID and Radii are numbers and Lat and Lng are fixed text; entry and exit are json, so
// callers can pass either ints or strings.
json record(int id, const char* name, json entry, json exit) {
    return {{"GeofenceID", id}, {"FenceName", name}, {"Entry", entry},    {"Exit", exit},
            {"Enable", 1},      {"Lat", "22.5431"},  {"Lng", "114.0578"}, {"Radii", 800}};
}

std::string list(const json& records) {
    // A successful reply, with Code 1, holding the given records.
    return json{{"Code", 1}, {"GeoFenceList", records}}.dump();
}

class ElectronicTest : public GuardScreenTest {
protected:
    std::shared_ptr<ElectronicViewController> openList() {
        auto screen = open<ElectronicViewController>("showWeiLan", "GetGeoFenceList");
        return screen;
    }
    // Fetches the list again and waits until it has this many rows.
    bool refresh(ElectronicViewController& screen, std::size_t rows) {
        // Fetches again and gives false if the row count never reaches the expected number.
        screen.loadData();
        return waitFor([&] { return screen.nameArr().size() == rows; });
    }
    std::vector<std::string> modes(ElectronicViewController& screen) {
        std::vector<std::string> shown;
        // Reads every row's mode label through its cell, one row per entry of nameArr.
        for (int row = 0; row < static_cast<int>(screen.nameArr().size()); ++row)
            shown.push_back(cellAt<ElectronicTableViewCell>(*screen.tableView(), row)->listLabel()->text());
        return shown;
    }
};

TEST_F(ElectronicTest, TheDemoFencesSavedAndDeletedThroughThePanel) {
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), core::localized("fence"));
    // The simulated list holds two fences.
    ASSERT_TRUE(waitFor([&] { return screen->nameArr().size() == 2; }));
    harness.runPending();
    EXPECT_EQ(cellAt<ElectronicTableViewCell>(*screen->tableView(), 0)->nameLabel()->text(), "School");
    EXPECT_EQ(modes(*screen),
              (std::vector<std::string>{core::localized("in_out_fence"), core::localized("in_fence")}));

    // Selecting a row opens the panel filled from that fence's record.
    harness.selectRow(*screen->tableView(), {0, 0});
    EXPECT_FALSE(screen->bgView()->isHidden());
    EXPECT_EQ(screen->nameText()->text(), "School");
    EXPECT_TRUE(screen->swip1()->isOn());
    EXPECT_TRUE(screen->swip2()->isOn());
    EXPECT_TRUE(screen->swip3()->isOn());
    harness.clear(*screen->nameText());
    harness.type(*screen->nameText(), "Big school");
    harness.pressReturn(*screen->nameText());
    // Turning swip2 off makes exit "0", so the row's mode becomes in_fence.
    harness.tap(*screen->swip2());
    savePicture("geofence_list");
    // The "show on the map" icon, at the left of its button, reads on the white panel.
    {
        ui::View* look = harness.findTitle(core::localized("check_fence"));
        ASSERT_NE(look, nullptr);
        const auto shot = ui::render::Screenshot::image(*harness.window());
        const ui::Rect frame = look->convertRectToView(look->bounds(), nullptr);
        // The colour one point left of the button is taken as the panel colour. The strongest
        // contrast within the 24-point strip at the button's left edge must reach the large-text
        // threshold.
        const gfx::Color panel = ui::render::colorAt(*shot, {frame.x() - 1, frame.midY()});
        EXPECT_GE(ui::render::strongestContrast(*shot, {frame.x(), frame.y(), 24, frame.height()}, panel),
                  gfx::kLargeTextContrast);
    }
    harness.tap(core::localized("OK"));
    EXPECT_TRUE(screen->bgView()->isHidden());
    ASSERT_TRUE(waitForAction("SaveGeoFence"));
    // Order and values are checked as a whole. The position here has four decimals, unlike
    // latAndLng's six-decimal form of numbers.
    EXPECT_EQ(lastParameters("SaveGeoFence"), (std::vector<Parameter>{{"loginId", "1001"},
                                                                      {"geoFenceId", "5001"},
                                                                      {"fenceName", "Big school"},
                                                                      {"entry", "1"},
                                                                      {"exit", "0"},
                                                                      {"deviceId", "2001"},
                                                                      {"latAndLng", "22.5400,114.0500-500"},
                                                                      {"enable", "1"}}));
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("save_suc"); }));
    ASSERT_TRUE(waitFor(
        [&] { return !screen->nameArr().empty() && screen->nameArr()[0].fenceName() == "Big school"; }));
    harness.runPending();
    // The refetched first row shows the new name and the in-only mode.
    EXPECT_EQ(modes(*screen)[0], core::localized("in_fence"));

    harness.selectRow(*screen->tableView(), {0, 1});
    harness.tap(core::localized("del"));
    ASSERT_TRUE(waitForAction("DeleteGeoFence"));
    EXPECT_EQ(lastParameters("DeleteGeoFence"),
              (std::vector<Parameter>{{"loginId", "1001"}, {"geoFenceId", "5002"}}));
    ASSERT_TRUE(waitFor([&] { return screen->nameArr().size() == 1; }));
    EXPECT_EQ(harness.lastToast(), core::localized("del_success"));

    // The last one gone, the service says so with Code 2: the list empties.
    harness.selectRow(*screen->tableView(), {0, 0});
    harness.tap(core::localized("del"));
    ASSERT_TRUE(waitFor([&] { return screen->nameArr().empty(); }));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(ElectronicTest, AlarmModesAndTheRecordsOwnTexts) {
    // An Entry or Exit of 1, number or string, sets the mode. Entry 0 with Exit 2 gives an empty
    // label.
    service.setResultText("GetGeoFenceList", list({record(7, "Both", 1, 1), record(8, "In", "1", 0),
                                                   record(9, "Out", 0, "1"), record(10, "Neither", 0, 2)}));
    const auto screen = openList();
    ASSERT_TRUE(waitFor([&] { return screen->nameArr().size() == 4; }));
    harness.runPending();
    EXPECT_EQ(modes(*screen),
              (std::vector<std::string>{core::localized("in_out_fence"), core::localized("in_fence"),
                                        core::localized("out_fence"), ""}));
    // The rows move: a reused cell of a fence with alarms shows no mode for one without.
    service.setResultText("GetGeoFenceList", list({record(10, "Neither", 0, 0), record(7, "Both", 1, 1)}));
    ASSERT_TRUE(refresh(*screen, 2));
    harness.runPending();
    // The first row, now Neither, shows no mode.
    EXPECT_EQ(modes(*screen), (std::vector<std::string>{"", core::localized("in_out_fence")}));

    harness.selectRow(*screen->tableView(), {0, 1});
    harness.clear(*screen->nameText());
    harness.tap(core::localized("OK"));
    ASSERT_TRUE(waitForAction("SaveGeoFence"));
    const auto sent = lastParameters("SaveGeoFence");
    // The emptied name is sent as "". Indexes 2 and 6 follow the parameter order checked above,
    // and the position is sent as the record's own text.
    EXPECT_EQ(sent[2], (Parameter{"fenceName", ""}));
    EXPECT_EQ(sent[6], (Parameter{"latAndLng", "22.5431,114.0578-800"}));
}

TEST_F(ElectronicTest, ThePanelActsOnTheFenceItOpenedForAfterARefresh) {
    service.setResultText("GetGeoFenceList", list({record(7, "First", 1, 1), record(8, "Second", 1, 0)}));
    const auto screen = openList();
    ASSERT_TRUE(waitFor([&] { return screen->nameArr().size() == 2; }));
    harness.runPending();
    // The panel opens for fence 7, then the refetch moves fence 8 into row 0.
    harness.selectRow(*screen->tableView(), {0, 0});
    service.setResultText("GetGeoFenceList", list({record(8, "Second", 1, 0), record(7, "First", 1, 1)}));
    ASSERT_TRUE(refresh(*screen, 2));
    ASSERT_TRUE(waitFor([&] { return screen->nameArr()[0].geofenceId() == "8"; }));
    harness.tap(core::localized("del"));
    ASSERT_TRUE(waitForAction("DeleteGeoFence"));
    // The deletion still goes to fence 7, the one the panel opened for, not to whatever now sits
    // in the row.
    EXPECT_EQ(lastParameters("DeleteGeoFence")[1], (Parameter{"geoFenceId", "7"}));
}

TEST_F(ElectronicTest, CodeZeroAndOtherFailuresLeaveTheList) {
    const auto screen = openList();
    ASSERT_TRUE(waitFor([&] { return screen->nameArr().size() == 2; }));
    const std::size_t toasts = harness.toasts().size();
    // A refusal with Code 0 for the next fetch.
    service.setResultText("GetGeoFenceList", R"({"Code":0,"Message":"abnormal_login"})");
    const std::size_t fetches = requestsOf("GetGeoFenceList").size();
    screen->loadData();
    ASSERT_TRUE(waitForAction("GetGeoFenceList", fetches + 1));
    // Waits for the reply itself, so the checks below do not run before it arrives.
    ASSERT_TRUE(waitForEveryReply());
    harness.settle();
    // The old rows stay, no toast is added and the screen remains on top.
    EXPECT_EQ(screen->nameArr().size(), 2u);
    EXPECT_EQ(harness.toasts().size(), toasts);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(ElectronicTest, TheEditorOpensForANewFenceOrTheSelectedOneAndTheListRefreshesOnReturn) {
    const auto screen = openList();
    ASSERT_TRUE(waitFor([&] { return screen->nameArr().size() == 2; }));
    harness.runPending();
    harness.tap(*screen->addButton());
    harness.settle();
    auto editor = std::dynamic_pointer_cast<ElectronicMapViewController>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    // The add button opens the editor as a new fence, with these three settings written.
    EXPECT_EQ(editor->title(), core::localized("add_fence"));
    EXPECT_EQ(defaults().string("addOrEdit"), "1");
    EXPECT_EQ(defaults().string("eleType"), "1");
    EXPECT_EQ(defaults().string("eleMapType"), "0");
    const std::size_t fetches = requestsOf("GetGeoFenceList").size();
    // Leaving the editor makes the list fetch again.
    navigation->popViewController(false);
    harness.settle();
    ASSERT_TRUE(waitForAction("GetGeoFenceList", fetches + 1));

    harness.selectRow(*screen->tableView(), {0, 1});
    harness.tap(core::localized("check_fence"));
    harness.settle();
    editor = std::dynamic_pointer_cast<ElectronicMapViewController>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    // A selected row's check_fence opens the editor for that fence, with its record and its id and
    // name written to the settings.
    EXPECT_EQ(editor->title(), core::localized("edit_fence"));
    EXPECT_EQ(editor->dic()["FenceName"], "Home");
    EXPECT_EQ(defaults().string("addOrEdit"), "0");
    EXPECT_EQ(defaults().string("eleType"), "0");
    EXPECT_EQ(defaults().string("genfenceidddd"), "5002");
    EXPECT_EQ(defaults().string("genfencenameee"), "Home");
}

TEST(GeoFenceRecordTest, LatAndLngOfNumbersKeepsTheSigns) {
    // Numbers are written with six decimals, then a hyphen and the radius.
    EXPECT_EQ(GeoFenceRecord::latAndLng(22.5431, 114.0578, 730), "22.543100,114.057800-730");
    // Negative values keep their minus sign, so "-33.860000,-151.200000-500" holds three hyphens.
    EXPECT_EQ(GeoFenceRecord::latAndLng(-33.86, -151.2, 500), "-33.860000,-151.200000-500");
}

} // namespace
