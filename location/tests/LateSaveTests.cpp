// A save of the guardian, the home area or a place picker whose reply lands after the parent went on
// to another screen, another watch was made current meanwhile and the saving screen appeared again:
// the reply is stored into the watch the screen was opened for, never into the one current when it
// lands.
#include "location/PlacePickerViewController.h"
#include "location/SchoolGuardianViewController.h"
#include "location/SchoolListViewController.h"
#include "location/XiaoquSetViewController.h"
#include "location/tests/GuardScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/kit/ActionSheet.h"
#include "shell/tests/TestCaseName.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

#include <cmath>
#include <functional>

namespace {

constexpr const char* kLily = "860000000000001";
constexpr const char* kTom = "860000000000002";
// Longer than the client's time-out: the reply lands after "Time Out.", as a slow service's does.
constexpr double kReplyDelay = 30;

class LateSaveTest;

// One kind of save. The test calls open, then save, then detour on the screen that open returned,
// and finally checks column in both watches' records.
struct LateSaveCase {
    const char* name;
    // The action the save sends.
    const char* action;
    // From the root container to the saving screen, for the current watch.
    std::function<std::shared_ptr<ui::ViewController>(LateSaveTest&)> open;
    // Does the user's steps on the opened screen that send the action. The test waits for that
    // request before it switches watches.
    std::function<void(LateSaveTest&, ui::ViewController&)> save;
    // A screen opened from the saving one and left again, so that it appears once more.
    std::function<void(LateSaveTest&, ui::ViewController&)> detour;
    // The record's column the save stores, and what it stores.
    const char* column;
    // Checks the stored value. It gets an empty string when the watch has no record, so a missing
    // record fails the check.
    std::function<bool(const std::string&)> saved;
};

// Lets gtest print a parameter by its case name instead of as raw bytes.
void PrintTo(const LateSaveCase& sample, std::ostream* out) {
    *out << sample.name;
}

// Reads only the first row that isSelect returns for the bind number and gives nullopt when there
// is none. Any column name not matched above, "HomeLat" included, reads HomeLat.
std::optional<std::string> stored(const char* bindNumber, const std::string& column) {
    const auto rows = DataManager::shareInstance().isSelect(std::string(bindNumber));
    if (rows.empty())
        return std::nullopt;
    const DeviceModel& watch = rows.front();
    if (column == "IsGuard")
        return watch.IsGuard;
    if (column == "LatestTime")
        return watch.LatestTime;
    if (column == "SchoolLat")
        return watch.SchoolLat;
    return watch.HomeLat;
}

// Exposes the harness and navigation steps, so that the free functions in the case table can drive
// the screens.
class LateSaveTest : public GuardScreenTest, public ::testing::WithParamInterface<LateSaveCase> {
public:
    ui::testing::Harness& person() { return harness; }
    // Settles first, so that an animated push or pop has finished before the top screen is read.
    std::shared_ptr<ui::ViewController> top() {
        harness.settle();
        return navigation->topViewController();
    }
    // Picks an action-sheet entry by index. In the cases, index 1 reaches the home area screen
    // (XiaoquSetViewController) and index 0 the other settings screen.
    std::shared_ptr<ui::ViewController> setting(int choice) {
        harness.tap(core::localized("setting"));
        harness.chooseInActionSheet(choice);
        return top();
    }
    // Hides the screen below behind a bare controller. With back, this makes that screen disappear
    // and appear again.
    void cover() {
        navigation->pushViewController(std::make_shared<ui::ViewController>(), true);
        harness.settle();
    }
    void back() {
        navigation->popViewController(true);
        harness.settle();
    }
    // As the watch selection makes a watch current.
    void makeCurrent(const char* bindNumber) {
        defaults().set("binnumber", bindNumber);
        core::NotificationCenter::shared().post("changeHeadImage");
        harness.settle();
    }
    // True once every pending service reply has been delivered.
    bool answered() { return waitForEveryReply(); }
};

std::shared_ptr<ui::ViewController> guardian(LateSaveTest& t) {
    core::NotificationCenter::shared().post("showSchool");
    return t.top();
}

// Goes through the guardian screen and its settings to the place picker, by the address button of
// whichever settings screen came up.
std::shared_ptr<ui::ViewController> picker(LateSaveTest& t, bool home) {
    guardian(t);
    const auto from = t.setting(home ? 1 : 0);
    if (const auto area = std::dynamic_pointer_cast<XiaoquSetViewController>(from))
        t.person().tap(*area->addressButton());
    else if (const auto schedule = std::dynamic_pointer_cast<SchoolListViewController>(from))
        t.person().tap(*schedule->addressButton());
    return t.top();
}

void tapAndSave(LateSaveTest& t, ui::ViewController& screen) {
    auto& place = dynamic_cast<PlacePickerViewController&>(screen);
    // The tapped latitude is the one tappedLatitude expects, 22.5460.
    place.tapAt({22.5460, 114.0600});
    // The tap sends a lookup, and the save button is checked only after its reply and the pending
    // work have run.
    ASSERT_TRUE(t.answered());
    t.person().runPending();
    ASSERT_TRUE(place.saveButton()->isEnabled());
    t.person().tap(*place.saveButton());
}

void coverAndBack(LateSaveTest& t, ui::ViewController&) {
    t.cover();
    t.back();
}

// Compares the number at the start of the stored text within 1e-6, so "22.546" and "22.5460" both
// pass.
bool tappedLatitude(const std::string& latitude) {
    return std::abs(core::leadingDouble(latitude) - 22.5460) < 1e-6;
}

const LateSaveCase kCases[] = {
    {"TheGuardianSwitch", "UpdateGuard", guardian,
     [](LateSaveTest& t, ui::ViewController& screen) {
         // Closing the guardian asks for confirmation, and answer 1 confirms it, so IsGuard is
         // expected to become "0".
         t.person().tap(*dynamic_cast<SchoolGuardianViewController&>(screen).closeBtn());
         t.person().answerAlert(1);
     },
     [](LateSaveTest& t, ui::ViewController&) {
         t.setting(0);
         t.back();
     },
     "IsGuard", [](const std::string& value) { return value == "0"; }},
    {"TheLatestHomeTime", "UpdateDevice",
     [](LateSaveTest& t) {
         guardian(t);
         return t.setting(1);
     },
     [](LateSaveTest& t, ui::ViewController& screen) {
         auto& area = dynamic_cast<XiaoquSetViewController&>(screen);
         t.person().tap(*area.timeButton());
         // Row 19 in the first column and row 45 in the second give the "19:45" that the check
         // expects.
         t.person().pickRow(*area.pickView(), 19, 0);
         t.person().pickRow(*area.pickView(), 45, 1);
         t.person().tap(core::localized("OK"));
         t.person().tap(*area.saveButton());
     },
     [](LateSaveTest& t, ui::ViewController& screen) {
         // Leaves the home area for its address picker and comes back, so the home area appears
         // again while the save is in flight.
         t.person().tap(*dynamic_cast<XiaoquSetViewController&>(screen).addressButton());
         t.top();
         t.back();
     },
     "LatestTime", [](const std::string& value) { return value == "19:45"; }},
    {"TheSchoolPlace", "UpdateDevice", [](LateSaveTest& t) { return picker(t, false); }, tapAndSave,
     coverAndBack, "SchoolLat", tappedLatitude},
    {"TheHomePlace", "UpdateDevice", [](LateSaveTest& t) { return picker(t, true); }, tapAndSave,
     coverAndBack, "HomeLat", tappedLatitude},
};

TEST_P(LateSaveTest, ALateReplyIsStoredForTheWatchTheScreenWasOpenedFor) {
    const LateSaveCase& sample = GetParam();
    const auto screen = sample.open(*this);
    ASSERT_NE(screen, nullptr);
    // Lets the loads that opening started finish, so Tom's value read next is not changed later by
    // them.
    ASSERT_TRUE(answered());
    const std::optional<std::string> tomBefore = stored(kTom, sample.column);

    service.setFaults(sample.action, simulator::FaultMode{.delay = core::seconds(kReplyDelay)});
    // Counts requests of the action before saving. The wait below then sees this save's request,
    // not an earlier one.
    const std::size_t sent = countOf(sample.action);
    sample.save(*this, *screen);
    // The request must be sent under the first watch before Tom is made current. Otherwise the
    // save itself would go out for Tom.
    ASSERT_TRUE(waitFor([&] { return countOf(sample.action) > sent; }));
    makeCurrent(kTom);
    sample.detour(*this, *screen);
    // One second past the delay, so the delayed reply is surely delivered.
    harness.advance(kReplyDelay + 1);
    ASSERT_TRUE(answered());
    service.clearFaults();

    // value_or("") turns a missing record into a failed check instead of an exception.
    EXPECT_TRUE(sample.saved(stored(kLily, sample.column).value_or("")))
        << stored(kLily, sample.column).value_or("");
    // Compares optionals, so a record Tom lacked before must still be missing.
    EXPECT_EQ(stored(kTom, sample.column), tomBefore) << "Tom's record took the reply";
}

// Names each instance after its case, through the case's name field.
INSTANTIATE_TEST_SUITE_P(EverySave, LateSaveTest, ::testing::ValuesIn(kCases),
                         shell::testing::caseName<LateSaveCase>);

} // namespace
