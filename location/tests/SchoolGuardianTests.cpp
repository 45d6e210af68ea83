/*
 * Drives the school guard report screen against a simulated service and checks what it shows and
 * what it sends. The fixture opens the screen, waits until the report is stored for device 2001,
 * and reads each cell back after scrolling it into place. Cases feed replies built by report(),
 * count GetAddress requests to see which road stay gets its address looked up, and delay or refuse
 * UpdateGuard to follow the on/off switch through its alert, request, title, stored flag and
 * toast.
 */
#include "location/SchoolGuardianViewController.h"
#include "location/SchoolGuarduanTableViewCell.h"
#include "location/SchoolListViewController.h"
#include "location/XiaoquSetViewController.h"
#include "location/tests/GuardScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/TextFit.h"
#include "platform/ui/render/TextLayout.h"
#include "store/DataManager.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using nlohmann::json;
using Cell = SchoolGuarduanTableViewCell;

// A "SchoolGuardian" reply whose report keys are empty but those given.
std::string report(const json& values, int code = 1) {
    // Code 1 is the accepted reply unless a case passes another code.
    json reply = {{"Code", code}, {"Message", ""}};
    // Every report key starts as an empty string, so a case spells out only the events it is
    // about.
    for (const char* key :
         {"SchoolArriveContent", "SchoolArriveTime", "SchoolLeaveContent", "SchoolLeaveTime",
          "RoadStayContent", "RoadStayTime", "HomeBackContent", "HomeBackTime"})
        reply[key] = "";
    // update() overwrites the blank keys with the case's values and adds any other keys given.
    reply.update(values);
    return reply.dump();
}

std::string imageName(const gfx::ImagePtr& image) {
    // A missing image compares as an empty name instead of being dereferenced.
    return image ? image->name() : std::string();
}

class SchoolGuardianTest : public GuardScreenTest {
protected:
    std::shared_ptr<SchoolGuardianViewController> openReport() {
        // Removing the stored report owner first means the wait below can only succeed on this
        // opening's report, not on one left by an earlier case.
        defaults().remove(SchoolGuardianViewController::kReportDeviceKey);
        auto screen = open<SchoolGuardianViewController>("showSchool", "SchoolGuardian");
        EXPECT_TRUE(waitFor(
            [&] { return defaults().string(SchoolGuardianViewController::kReportDeviceKey) == "2001"; }));
        return screen;
    }
    std::shared_ptr<Cell> row(SchoolGuardianViewController& screen, int index) {
        // Scrolling makes the table create the cell, and running pending work lets it fill before
        // it is read.
        screen.tableView()->scrollToRowAtIndexPath({0, index});
        harness.runPending();
        return cellAt<Cell>(*screen.tableView(), index);
    }
    bool roadAddressFor(const std::string& point) {
        // The screen stores the "lat,lng" it looked up, so waiting on that key waits for the
        // lookup to finish.
        return waitFor(
            [&] { return defaults().string(SchoolGuardianViewController::kRoadAddressPointKey) == point; });
    }
    // The lookups of that latitude (the home screen behind asks for the watch's own position).
    std::size_t lookupsAt(const std::string& lat) const {
        // Requests are matched on their lat parameter alone, so callers take a count before
        // opening as the baseline.
        std::size_t count = 0;
        for (const auto& request : requestsOf("GetAddress"))
            count += request.value("lat") == lat ? 1 : 0;
        return count;
    }
};

TEST_F(SchoolGuardianTest, TheDemoReportEndToEndWithItsAddressAndTheSwitch) {
    const auto screen = openReport();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), core::localized("school_defend"));
    EXPECT_EQ(screen->schoolLabel()->text(), "花园小学");
    EXPECT_EQ(screen->classTime()->text(), core::localized("schooltime") + " 08:00-11:30 14:00-16:30");
    EXPECT_EQ(screen->laterTime()->text(), core::localized("latest_home_time") + ": 18:30");
    // Only the last road stay's position is looked up.
    ASSERT_TRUE(roadAddressFor("22.5432,114.0580"));
    // 22.5460 belongs to an earlier stay and must never be asked for.
    EXPECT_EQ(lookupsAt("22.5432"), 1u);
    EXPECT_EQ(lookupsAt("22.5460"), 0u);
    const std::string address = defaults().string("roadAddress").value_or("");
    EXPECT_NE(address.find("深南大道"), std::string::npos);
    // A looked-up stay's row reads time, two spaces, label, two spaces, the stored address and a
    // newline.
    EXPECT_EQ(row(*screen, 2)->contentLabel()->text(), "17:30  Stayed on the way  " + address + "\n");
    EXPECT_EQ(row(*screen, 3)->contentLabel()->text(), "18:20 Arrived home");
    EXPECT_EQ(row(*screen, 3)->timeLabel()->text(), "18:30");

    // The late arrival opens and closes.
    auto arrival = row(*screen, 0);
    EXPECT_EQ(arrival->timeLabel()->text(), "08:00");
    EXPECT_EQ(arrival->contentLabel()->text(), "08:10 Arrived late at school");
    // A label draws its lines around its middle: an expanded row's text stands where it stood.
    const auto textMiddle = [](ui::Label& label) {
        return label.convertRectToView(label.bounds(), nullptr).midY();
    };
    const double collapsedMiddle = textMiddle(*arrival->contentLabel());
    harness.tap(*arrival->tapBren());
    // The row is fetched again after the tap, as the table may have reloaded it into another cell.
    arrival = row(*screen, 0);
    EXPECT_TRUE(screen->isExpanded(0));
    // Exact equality: the open row's detail label must sit at the middle the content label had
    // while closed.
    EXPECT_EQ(textMiddle(*arrival->detailLabel()), collapsedMiddle);
    EXPECT_FALSE(arrival->view()->isHidden());
    EXPECT_TRUE(arrival->view2()->isHidden());
    // An open row shows the up arrow.
    EXPECT_EQ(imageName(arrival->downBtn()->imageForState(ui::ControlStateNormal)), "up_icon");
    savePicture("school_guardian_report");
    harness.tap(*arrival->tapBren());
    EXPECT_FALSE(screen->isExpanded(0));
    EXPECT_TRUE(row(*screen, 0)->view()->isHidden());

    // The switch: asked, sent as the state wanted, then titled, kept and stored.
    EXPECT_EQ(screen->closeBtn()->currentTitle(), core::localized("defind_off"));
    // The answer waits on the clock, so the switch is seen locked while the request is under way.
    simulator::FaultMode late;
    // A two-second delay keeps the UpdateGuard request pending until the clock is advanced.
    late.delay = std::chrono::seconds(2);
    service.setFaults("UpdateGuard", late);
    harness.tap(*screen->closeBtn());
    EXPECT_EQ(harness.requireAlert().message(), core::localized("sure_you_want_to_close_to_go_to_school"));
    // Button 1 confirms, and the request must go out while the delay still holds the answer.
    harness.answerAlert(1);
    ASSERT_TRUE(waitForAction("UpdateGuard"));
    EXPECT_FALSE(screen->closeBtn()->isEnabled());
    // Three seconds passes the two-second delay, so the reply lands.
    harness.advance(3);
    // The last parameter sent is offOn with 0, switching the guard off.
    EXPECT_EQ(lastParameters("UpdateGuard").back(), (std::pair<std::string, std::string>{"offOn", "0"}));
    ASSERT_TRUE(waitFor([&] { return screen->closeBtn()->currentTitle() == core::localized("defind_on"); }));
    EXPECT_TRUE(screen->closeBtn()->isEnabled());
    EXPECT_EQ(defaults().string("inoff"), "0");
    EXPECT_EQ(harness.lastToast(), core::localized("edit_suc"));
    // The flag must change both in the local DataManager record and in the simulator's device
    // store.
    EXPECT_EQ(DataManager::shareInstance().isSelect(std::string("860000000000001")).front().IsGuard, "0");
    json watch;
    service.withStore([&](simulator::SimulatorStore& store) { watch = *store.device("2001"); });
    EXPECT_EQ(watch["IsGuard"], "0");
    harness.tap(*screen->closeBtn());
    EXPECT_EQ(harness.requireAlert().message(), core::localized("sure_you_want_to_open_to_go_to_school"));
    // Button 0 declines the second alert, so no second UpdateGuard request goes out.
    harness.answerAlert(0);
    EXPECT_EQ(requestsOf("UpdateGuard").size(), 1u);
}

// The expected look of one report row: icon name, background name, whether the arrow shows and the
// row takes taps, and the content text.
struct RowLook {
    const char* icon;
    const char* background;
    bool arrow;
    std::string text;
};
constexpr const char* kGrey = "wan_gray_bg";
constexpr const char* kYellow = "wan_yellow_bg";
constexpr const char* kNormal = "school_guardian";
constexpr const char* kWarning = "jinggao_";
// A row with no event: normal icon, grey background, no arrow, empty text.
const RowLook kEmpty{kNormal, kGrey, false, ""};

// One report reply with the four rows it must give, in order arrival, leaving, road stay and home;
// lookedUp is the position whose address must be fetched, if any.
struct ReportCase {
    const char* name;
    json values;
    std::array<RowLook, 4> rows;
    std::optional<std::string> lookedUp;               // "lat,lng"
    std::vector<std::string> notLookedUp;              // latitudes of the other stays
    std::optional<std::string> address = std::nullopt; // of the stay looked up, where the case names it
};

// Scrolled to its end, the list keeps its cards within its own frame: none runs under the switch
// button or over the class times and the home-by time above the list. The service's event texts
// read in the language of the screen.
TEST_F(SchoolGuardianTest, TheScrolledReportKeepsItsCardsWithinTheListInEachLanguage) {
    const struct {
        const char* language;
        const char* arrival;
    } languages[] = {
        {"en", "08:10 Arrived late at school"}, {"zh-Hans", "08:10 到校迟到"}, {"zh-Hant", "08:10 到校遲到"}};
    // Each language opens its own screen after the language is set and closes it at the end, so
    // every pass reads its own texts.
    for (const auto& [language, arrival] : languages) {
        SCOPED_TRACE(language);
        core::Localization::setLanguage(language);
        const auto screen = openReport();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(roadAddressFor("22.5432,114.0580"));
        // Settling lets layout finish before the frames are compared.
        harness.settle();
        EXPECT_EQ(row(*screen, 0)->contentLabel()->text(), arrival);
        ui::TableView& table = *screen->tableView();
        // The list must end above the switch and begin below the home-by time.
        EXPECT_LE(table.frame().maxY(), screen->closeBtn()->frame().minY());
        EXPECT_LE(screen->laterTime()->frame().maxY(), table.frame().minY());
        savePicture(std::string("school_guardian_report_") + language);
        // At the last offset, the picture shows the final cards still inside the list.
        table.setContentOffset(table.maximumContentOffset());
        savePicture(std::string("school_guardian_report_scrolled_") + language);
        closeScreens();
    }
}

// A school's address that one line does not hold takes a second line at the label's own size, and the
// class times and the home-by time move down below it; a short one keeps one line.
TEST_F(SchoolGuardianTest, ALongSchoolAddressTakesASecondLineAndMovesWhatIsBelow) {
    // Label sizes then come from real text layout, which the line counts below rely on.
    ui::render::TextLayout::installAsFontMeasurer();
    const std::string longAddress = "广东省深圳市南山区粤海街道科技园南区高新南一道,深圳湾科技生态园";
    for (const std::string& address : {longAddress, std::string("花园小学")}) {
        SCOPED_TRACE(address);
        // The school address is written into the stored favourite_info record before the screen
        // reads it.
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
            "favourite_info", "SchoolAddress", address, std::string("860000000000001"));
        const auto screen = openReport();
        ASSERT_NE(screen, nullptr);
        const ui::Label& school = *screen->schoolLabel();
        // A line of the header is as high as the class times' one line.
        const double line = screen->classTime()->frame().height();
        ASSERT_EQ(school.text(), address);
        // Exact multiples of a line: two for the long address, one for the short.
        EXPECT_EQ(school.frame().height(), (address == longAddress ? 2 : 1) * line);
        EXPECT_EQ(school.font().pointSize, 14) << "the whole address in the label's own size";
        // cutTexts lists views whose text does not fit, and the school label must not be among
        // them.
        for (const auto& cut : ui::render::cutTexts(*harness.window()))
            EXPECT_NE(cut.view, &school) << "the address is cut";
        // Each block starts no higher than the block above it ends.
        EXPECT_GE(screen->classTime()->frame().minY(), school.frame().maxY());
        EXPECT_GE(screen->laterTime()->frame().minY(), screen->classTime()->frame().maxY());
        EXPECT_GE(screen->tableView()->frame().minY(), screen->laterTime()->frame().maxY());
        closeScreens();
    }
}

// Each case sets the whole report reply, then checks the four rows it gives and which road stay
// positions get looked up.
TEST_F(SchoolGuardianTest, EachContentValueGivesItsRow) {
    // Kinds 1 and 3 give the warning icon on yellow, and kind 2 the normal icon on grey. Road
    // stays and their times are joined by '-', and the last one fills the row. When that stay has
    // no usable position, nothing is looked up and the row loses the double spacing.
    const std::vector<ReportCase> cases = {
        {"no events", json::object(), {kEmpty, kEmpty, kEmpty, kEmpty}, std::nullopt, {}},
        {"normal events with and without text",
         {{"SchoolArriveContent", "2,On time"},
          {"SchoolArriveTime", "07:55"},
          {"SchoolLeaveContent", "2,Left"},
          {"SchoolLeaveTime", "16:40"},
          {"HomeBackContent", "2"},
          {"HomeBackTime", "18:00"}},
         {RowLook{kNormal, kGrey, false, "07:55 On time"}, RowLook{kNormal, kGrey, true, "16:40 Left"},
          kEmpty, RowLook{kNormal, kGrey, false, "18:00 "}},
         std::nullopt,
         {}},
        {"warnings",
         {{"SchoolArriveContent", "1,Late"},
          {"SchoolArriveTime", "08:20"},
          {"SchoolLeaveContent", "2,"},
          {"SchoolLeaveTime", "16:40"},
          {"HomeBackContent", "3,Late home"},
          {"HomeBackTime", "19:00"}},
         {RowLook{kWarning, kYellow, true, "08:20 Late"}, RowLook{kNormal, kGrey, false, "16:40 "}, kEmpty,
          RowLook{kWarning, kYellow, true, "19:00 Late home"}},
         std::nullopt,
         {}},
        {"one road stay",
         {{"RoadStayContent", "2,Park,22.5460,114.0600"}, {"RoadStayTime", "17:10"}},
         {kEmpty, kEmpty, RowLook{kWarning, kYellow, true, "17:10  Park  "}, kEmpty},
         "22.5460,114.0600",
         {}},
        {"three road stays",
         {{"RoadStayContent", "1,A,22.5470,114.0610-1,B,22.5480,114.0620-1,C,22.5432,114.0580"},
          {"RoadStayTime", "16:50-17:05-17:30"}},
         {kEmpty, kEmpty, RowLook{kWarning, kYellow, true, "17:30  C  "}, kEmpty},
         "22.5432,114.0580",
         {"22.5470", "22.5480"}},
        {"a stay by a road with one place nearby",
         {{"RoadStayContent", "1,Garden,22.5400,114.0500"}, {"RoadStayTime", "17:15"}},
         {kEmpty, kEmpty, RowLook{kWarning, kYellow, true, "17:15  Garden  "}, kEmpty},
         "22.5400,114.0500",
         {},
         "广东省深圳市福田区花园街"},
        {"a last stay of two fields",
         {{"RoadStayContent", "1,A,22.5490,114.0600-1,B"}, {"RoadStayTime", "16:50-17:05"}},
         {kEmpty, kEmpty, RowLook{kWarning, kYellow, true, "17:05 B"}, kEmpty},
         std::nullopt,
         {"22.5490"}},
        {"a position that is no two numbers",
         {{"RoadStayContent", "1,Far,33.86,-151.2"}, {"RoadStayTime", "17:05"}},
         {kEmpty, kEmpty, RowLook{kWarning, kYellow, true, "17:05 "}, kEmpty},
         std::nullopt,
         {"33.86"}},
    };
    for (const ReportCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        // The case's reply answers every following SchoolGuardian request.
        service.setResultText("SchoolGuardian", report(sample.values));
        // Clearing the stored lookup point makes roadAddressFor wait for this case's own lookup.
        defaults().remove(SchoolGuardianViewController::kRoadAddressPointKey);
        // The latitude is the part before the comma; with no lookup expected it is empty and
        // matches no request.
        const std::string lookedUpLat =
            sample.lookedUp ? sample.lookedUp->substr(0, sample.lookedUp->find(',')) : "";
        // Counted before opening, since lookups of the same latitude by other screens add to the
        // total.
        const std::size_t lookups = lookupsAt(lookedUpLat);
        const auto screen = openReport();
        ASSERT_NE(screen, nullptr);
        std::string address;
        if (sample.lookedUp) {
            ASSERT_TRUE(roadAddressFor(*sample.lookedUp));
            // Exactly one more request: the screen asked once for this stay.
            EXPECT_EQ(lookupsAt(lookedUpLat), lookups + 1);
            address = defaults().string("roadAddress").value_or("");
            EXPECT_FALSE(address.empty());
            if (sample.address) {
                EXPECT_EQ(address, *sample.address) << "a single nearby place is not shown";
            }
        }
        // A lookup that must not come would have been asked and answered by now.
        ASSERT_TRUE(waitForEveryReply());
        for (const std::string& lat : sample.notLookedUp)
            EXPECT_EQ(lookupsAt(lat), 0u) << lat;
        for (int index = 0; index < 4; ++index) {
            SCOPED_TRACE(index);
            const RowLook& look = sample.rows[static_cast<std::size_t>(index)];
            const auto cell = row(*screen, index);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(imageName(cell->schoolGuarImage()->image()), look.icon);
            EXPECT_EQ(imageName(cell->buwanImage()->image()), look.background);
            // The arrow's visibility and the row's tap response go together.
            EXPECT_EQ(!cell->downBtn()->isHidden(), look.arrow);
            EXPECT_EQ(cell->tapBren()->isUserInteractionEnabled(), look.arrow);
            // Only the road-stay row of a looked-up case carries the address and the trailing
            // newline.
            const bool withAddress = sample.lookedUp && index == 2;
            EXPECT_EQ(cell->contentLabel()->text(), withAddress ? look.text + address + "\n" : look.text);
        }
        // Closing the screen lets the next case open a fresh one.
        closeScreens();
    }
}

TEST_F(SchoolGuardianTest, RowsOpenByTheirOwnFlagWhenCellsAreReused) {
    // Rows 0 and 3 both hold late events, so both can open.
    service.setResultText("SchoolGuardian",
                          report({{"SchoolArriveContent", "1,Late"}, {"HomeBackContent", "1,Late"}}));
    const auto screen = openReport();
    ASSERT_NE(screen, nullptr);
    // After row 0 opens, scrolling to row 3 may give it a reused cell, which must still follow row
    // 3's own closed flag.
    harness.tap(*row(*screen, 0)->tapBren());
    EXPECT_TRUE(row(*screen, 3)->view()->isHidden());
    EXPECT_FALSE(screen->isExpanded(3));
    EXPECT_FALSE(row(*screen, 0)->view()->isHidden());
}

TEST_F(SchoolGuardianTest, CodeZeroShowsOnlyTheMessage) {
    // A Code 0 reply carries only a message.
    service.setResultText("SchoolGuardian", R"({"Code":0,"Message":"edit_fail"})");
    const auto screen = open<SchoolGuardianViewController>("showSchool", "SchoolGuardian");
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("edit_fail"); }));
    // After four seconds the screen is still on top, so the refusal did not navigate away.
    harness.advance(4);
    EXPECT_EQ(navigation->topViewController(), screen);
}

// The switch changes only on the service's Code 1: a refusal, Code 0 included, shows its message
// and leaves the state, the title and the stored flag as they were, with the switch usable again.
TEST_F(SchoolGuardianTest, ARefusedSwitchIsLeftUnapplied) {
    struct Row {
        const char* name;
        std::string resultText;
    };
    const std::vector<Row> rows = {
        {"Code 0", R"({"Code":0,"Message":"edit_fail"})"},
        {"another Code", R"({"Code":3,"Message":"edit_fail"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto screen = openReport();
        ASSERT_NE(screen, nullptr);
        // The guard starts on, so the tap asks to switch it off.
        ASSERT_EQ(defaults().string("inoff"), "1");
        const auto storedBefore =
            DataManager::shareInstance().isSelect(std::string("860000000000001")).front().IsGuard;
        service.setResultText("UpdateGuard", row.resultText);
        // Clearing earlier toasts means the wait below can only see this refusal's toast.
        ui::kit::Toast::clearShown();
        // Baseline, so the wait matches the request this tap sends.
        const std::size_t switches = requestsOf("UpdateGuard").size();
        harness.tap(*screen->closeBtn());
        // Button 1 confirms the switch.
        harness.answerAlert(1);
        ASSERT_TRUE(waitForAction("UpdateGuard", switches + 1));
        ASSERT_TRUE(waitFor([&] { return !ui::kit::Toast::shown().empty(); }));
        harness.settle();
        EXPECT_EQ(ui::kit::Toast::shown().back().text, core::localized("edit_fail"));
        // The refusal toast stays up for two seconds.
        EXPECT_EQ(ui::kit::Toast::shown().back().duration, 2.0);
        EXPECT_EQ(defaults().string("inoff"), "1");
        EXPECT_EQ(screen->closeBtn()->currentTitle(), core::localized("defind_off"));
        EXPECT_TRUE(screen->closeBtn()->isEnabled());
        EXPECT_EQ(DataManager::shareInstance().isSelect(std::string("860000000000001")).front().IsGuard,
                  storedBefore);
        EXPECT_EQ(navigation->topViewController(), screen) << "never back to the sign-in";
        // nullopt returns UpdateGuard to its default answer for the next row.
        service.setResultText("UpdateGuard", std::nullopt);
        closeScreens();
    }
}

TEST_F(SchoolGuardianTest, AnotherWatchsReportIsNeverShown) {
    // Leftover report values sit in defaults as belonging to device 2002.
    defaults().set("SchoolArriveContent", "1,Someone else");
    defaults().set("SchoolArriveTime", "09:00");
    defaults().set(SchoolGuardianViewController::kReportDeviceKey, "2002");
    // An empty reply brings no new report, so only the leftover values could fill the rows.
    service.setResultText("SchoolGuardian", "");
    const auto screen = open<SchoolGuardianViewController>("showSchool", "SchoolGuardian");
    ASSERT_NE(screen, nullptr);
    const auto arrival = row(*screen, 0);
    // The row stays empty and normal because the stored report belongs to another watch.
    EXPECT_EQ(arrival->contentLabel()->text(), "");
    EXPECT_EQ(imageName(arrival->schoolGuarImage()->image()), kNormal);
}

TEST_F(SchoolGuardianTest, ASupersededLookupChangesNothing) {
    service.setResultText("SchoolGuardian",
                          report({{"RoadStayContent", "1,A,22.5432,114.0580"}, {"RoadStayTime", "17:00"}}));
    simulator::FaultMode slow;
    // Five seconds keeps the first address lookup pending while a newer report arrives.
    slow.delay = std::chrono::seconds(5);
    service.setFaults("GetAddress", slow);
    defaults().remove("roadAddress");
    defaults().remove(SchoolGuardianViewController::kRoadAddressPointKey);
    const auto screen = openReport();
    ASSERT_TRUE(waitFor([&] { return lookupsAt("22.5432") == 1; }));
    service.clearFaults(); // the home screen's later lookups are answered at once
    // Meanwhile the report names a stay without position.
    service.setResultText("SchoolGuardian", report({{"RoadStayContent", "1,B"}, {"RoadStayTime", "17:20"}}));
    const std::size_t reports = requestsOf("SchoolGuardian").size();
    // Reloading fetches the newer report, whose stay has no position.
    screen->loadData();
    ASSERT_TRUE(waitForAction("SchoolGuardian", reports + 1));
    ASSERT_TRUE(waitFor([&] { return defaults().string("RoadStayContent") == "1,B"; }));
    // Six seconds lets the slow first answer arrive after the newer report replaced it.
    harness.advance(6);
    ASSERT_TRUE(waitForEveryReply());
    // The late answer must store neither the address nor the point it was asked for.
    EXPECT_FALSE(defaults().contains("roadAddress"));
    EXPECT_FALSE(defaults().contains(SchoolGuardianViewController::kRoadAddressPointKey));
    EXPECT_EQ(row(*screen, 2)->contentLabel()->text(), "17:20 B");
}

TEST_F(SchoolGuardianTest, TheSettingSheetOpensTheScheduleAndTheHomeArea) {
    const auto screen = open<SchoolGuardianViewController>("showSchool", "SchoolGuardian");
    ASSERT_NE(screen, nullptr);
    // The settings button is found by its localized title.
    harness.tap(core::localized("setting"));
    ASSERT_NE(harness.actionSheet(), nullptr);
    EXPECT_EQ(harness.actionSheet()->title(), core::localized("defendinfo_set"));
    // Option 0 must push the school list, titled schoolinfo.
    harness.chooseInActionSheet(0);
    harness.settle();
    auto next = navigation->topViewController();
    EXPECT_NE(std::dynamic_pointer_cast<SchoolListViewController>(next), nullptr);
    EXPECT_EQ(next->title(), core::localized("schoolinfo"));
    // Popping without animation returns to the report before the sheet is opened again.
    navigation->popViewController(false);
    harness.settle();
    harness.tap(core::localized("setting"));
    // Option 1 must push the home area screen, titled homeinfo.
    harness.chooseInActionSheet(1);
    harness.settle();
    next = navigation->topViewController();
    EXPECT_NE(std::dynamic_pointer_cast<XiaoquSetViewController>(next), nullptr);
    EXPECT_EQ(next->title(), core::localized("homeinfo"));
}

} // namespace
