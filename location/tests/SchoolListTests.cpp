/*
 * Drives the class-schedule screen through a test harness. Stored class times, weekdays and the
 * latest arrive-home time are seeded into the data manager, the screen is pushed onto the
 * navigation stack, times are chosen through its picker panel, and the save goes to a simulated
 * UpdateDeviceSet service. All the helpers share one bind number, so what storeSchedule writes is
 * what the screen loads and what storedSettings reads back. Fault modes on the simulated service
 * delay, close or stall the request, so the tests can watch the save lock, unlock, store what was
 * sent, and close the screen once it is back on top.
 */
#include "location/SchoolListViewController.h"
#include "location/ScoolMapViewController.h"
#include "location/tests/GuardScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "settings/TimePickerPanel.h"
#include "settings/WeekdayButtons.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

#include <chrono>
#include <optional>
#include <string>

namespace {

// Every row the tests write and read back is keyed under this one bind number.
constexpr const char* kBindNumber = "860000000000001";

class SchoolListTest : public GuardScreenTest {
protected:
    // Slot k of times is written as ClassDisabled(k+1), so times[0] lands in ClassDisabled1. The
    // weekdays go to device_set and the latest time to favourite_info. Each value is optional
    // text, so a test can store an empty string or text that is no time at all.
    static void storeSchedule(const std::array<std::optional<std::string>, 4>& times,
                              const std::optional<std::string>& days,
                              const std::optional<std::string>& latest) {
        DataManager& manager = DataManager::shareInstance();
        for (std::size_t slot = 0; slot < times.size(); ++slot)
            manager.updataSQLAndTypeAndValueAndBindle("device_set",
                                                      "ClassDisabled" + std::to_string(slot + 1), times[slot],
                                                      std::string(kBindNumber));
        manager.updataSQLAndTypeAndValueAndBindle("device_set", "WeekDisabled", days,
                                                  std::string(kBindNumber));
        manager.updataSQLAndTypeAndValueAndBindle("favourite_info", "LatestTime", latest,
                                                  std::string(kBindNumber));
    }
    // Pushes the screen without animation and settles, so the stored values are loaded before a
    // test asserts on them.
    std::shared_ptr<SchoolListViewController> openSchedule() {
        auto screen = made<SchoolListViewController>();
        screen->setTitle(core::localized("schoolinfo"));
        navigation->pushViewController(screen, false);
        harness.settle();
        return screen;
    }
    // The row index is taken as the value: hour 7 is row 7 of component 0, and minute 50 is row 50
    // of component 1. The confirm button commits the choice to the button tagged tag (1 to 4).
    void pick(SchoolListViewController& screen, int tag, int hour, int minute) {
        harness.tap(*screen.timeButton(tag));
        harness.pickRow(*screen.bgView()->pickView(), hour, 0);
        harness.pickRow(*screen.bgView()->pickView(), minute, 1);
        harness.tap(*screen.bgView()->confirmBtn());
    }
    // Callers store a schedule first, so a device_set row exists for the bind number.
    static DeviceSetModel storedSettings() {
        return DataManager::shareInstance().isSelectDeviceSetTable(std::string(kBindNumber)).front();
    }
    // A day counts as selected when its button has a background image; the result follows the
    // buttons' order.
    static std::vector<bool> shownDays(const SchoolListViewController& screen) {
        std::vector<bool> days;
        for (const auto& day : screen.dayButtons()->buttons())
            days.push_back(day->currentBackgroundImage() != nullptr);
        return days;
    }
};

TEST_F(SchoolListTest, TheScheduleShowsTheStoredTimesDaysAndSchoolAddress) {
    // With days "137x9", the expectations below show only days one, three and seven selected; the
    // x and the 9 select nothing.
    storeSchedule({"07:50", "11:40", "", "(bad)"}, "137x9", "18:00");
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
        "favourite_info", "SchoolAddress", std::string("North School"), std::string(kBindNumber));
    const auto screen = openSchedule();
    EXPECT_EQ(screen->timeButton(1)->currentTitle(), "07:50");
    EXPECT_EQ(screen->timeButton(2)->currentTitle(), "11:40");
    // An empty stored time shows as 00:00.
    EXPECT_EQ(screen->timeButton(3)->currentTitle(), "00:00");
    // The first day button is tagged 11. The save test taps every tag up to 15 and gets
    // weekDisable "12345".
    EXPECT_EQ(screen->dayButtons()->buttons()[0]->tag(), 11);
    EXPECT_EQ(shownDays(*screen), (std::vector<bool>{true, false, true, false, false, false, true}));
    EXPECT_EQ(screen->addressLabel()->text(), core::localized("adress") + ": North School");

    // For the 00:00 slot the picker opens on hour row 0. Cancel closes it without changing the
    // slot.
    harness.tap(*screen->timeButton(3));
    EXPECT_EQ(screen->bgView()->pickView()->selectedRowInComponent(0), 0);
    savePicture("class-schedule-picker-open");
    harness.tap(*screen->bgView()->cancelBtn());

    // The address button pushes the school map picker, and opening it leaves schoolMapType at "0".
    harness.tap(*screen->addressButton());
    harness.settle();
    const auto picker = std::dynamic_pointer_cast<ScoolMapViewController>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), core::localized("set_school_location"));
    EXPECT_EQ(defaults().string("schoolMapType"), "0");
}

TEST_F(SchoolListTest, ASaveSendsThePeriodsAndDaysAndStoresWhatWasSent) {
    storeSchedule({"", "", "", ""}, "", "18:00");
    // pop is set to "1" so the test can see a successful save reset it to "0".
    defaults().set("pop", "1");
    const auto screen = openSchedule();
    pick(*screen, 1, 7, 50);
    pick(*screen, 2, 11, 40);
    pick(*screen, 3, 14, 0);
    pick(*screen, 4, 18, 0); // equal to the latest arrive-home time
    // Starting from no selected days, tapping tags 11 to 15 selects five days.
    for (const auto& day : screen->dayButtons()->buttons())
        if (day->tag() <= 15)
            harness.tap(*day);
    // The two-second delay holds the reply back, so the screen can be checked while the request is
    // out.
    simulator::FaultMode late;
    late.delay = std::chrono::seconds(2);
    service.setFaults("UpdateDeviceSet", late);
    // The request count is taken first, so waitForAction waits for this save's request and not for
    // an earlier one.
    const std::size_t saves = requestsOf("UpdateDeviceSet").size();
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", saves + 1));
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    // What the screen shows when the reply comes is not what is stored.
    pick(*screen, 1, 9, 0);
    harness.advance(3);
    const auto sent = lastParameters("UpdateDeviceSet");
    ASSERT_EQ(sent.size(), 7u);
    // Slots are paired into periods: slots 1 and 2 form classDisable1, slots 3 and 4 form
    // classDisable2. The 18:00 end equals the latest time and still passes the check.
    EXPECT_EQ(sent[2], (std::pair<std::string, std::string>{"classDisable1", "07:50-11:40"}));
    EXPECT_EQ(sent[3], (std::pair<std::string, std::string>{"classDisable2", "14:00-18:00"}));
    EXPECT_EQ(sent[4], (std::pair<std::string, std::string>{"weekDisable", "12345"}));
    // The store is written after the reply arrives. ClassDisabled1 keeps the sent 07:50, although
    // the screen now shows 09:00.
    ASSERT_TRUE(waitFor([&] { return storedSettings().WeekDisabled == "12345"; }));
    const DeviceSetModel stored = storedSettings();
    EXPECT_EQ(stored.ClassDisabled1, "07:50");
    EXPECT_EQ(stored.ClassDisabled2, "11:40");
    EXPECT_EQ(stored.ClassDisabled3, "14:00");
    EXPECT_EQ(stored.ClassDisabled4, "18:00");
    EXPECT_EQ(defaults().string("pop"), "0");
    EXPECT_EQ(harness.toasts().back(), core::localized("edit_suc"));
    harness.settle();
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(SchoolListTest, ACheckFailureSendsNothingAndARefusalLeavesTheScreenOpen) {
    // Slot 4 at 18:30 is later than the latest time of 18:00. The check fails with a toast, no
    // request is sent, and save stays enabled.
    storeSchedule({"07:50", "11:40", "14:00", "18:30"}, "", "18:00");
    auto screen = openSchedule();
    const std::size_t saves = requestsOf("UpdateDeviceSet").size();
    harness.tap(*screen->saveButton());
    EXPECT_EQ(harness.toasts().back(), core::localized("select_right_time"));
    EXPECT_TRUE(screen->saveButton()->isEnabled());

    // A latest time never set takes no part in the check.
    storeSchedule({"07:50", "11:40", "14:00", "18:30"}, "", "(null)");
    // A reply with Code 3 is a refusal.
    service.setResultText("UpdateDeviceSet", R"({"Code":3,"Message":"nope"})");
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", saves + 1));
    EXPECT_EQ(lastParameters("UpdateDeviceSet")[4], (std::pair<std::string, std::string>{"weekDisable", ""}));
    // The refusal re-enables save asynchronously, so the test waits for it. The store then still
    // holds 18:30.
    ASSERT_TRUE(waitFor([&] { return screen->saveButton()->isEnabled(); }));
    EXPECT_EQ(harness.toasts().back(), core::localized("edit_fail"));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(storedSettings().ClassDisabled4, "18:30");
}

// A save accepted while the parent is on the school picker closes nothing above the schedule; back
// on it, the schedule closes.
TEST_F(SchoolListTest, ASaveAcceptedOverTheSchoolPickerClosesTheScheduleOnceBackOnIt) {
    storeSchedule({"07:50", "11:40", "14:00", "17:00"}, "135", "18:00");
    const auto beneath = navigation->topViewController();
    auto screen = openSchedule();
    pick(*screen, 4, 17, 30);
    // The three-second delay leaves time to open the picker before the reply comes.
    service.setFaults("UpdateDeviceSet", simulator::FaultMode{.delay = std::chrono::seconds(3)});
    const std::size_t saves = requestsOf("UpdateDeviceSet").size();
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", saves + 1));
    harness.tap(*screen->addressButton());
    harness.settle();
    const auto picker = std::dynamic_pointer_cast<ScoolMapViewController>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    // Advancing four seconds passes the delay, so the reply is stored while the picker is on top.
    harness.advance(4);
    ASSERT_TRUE(
        waitFor([&] { return storedSettings().ClassDisabled4 == std::optional<std::string>("17:30"); }));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), picker) << "the picker stays";

    navigation->popViewController(true); // the picker's back
    harness.settle();
    // Popping the picker lands on the screen beneath the schedule. The schedule's close was held
    // until it was on top, and no second request was sent.
    EXPECT_EQ(navigation->topViewController(), beneath);
    EXPECT_EQ(requestsOf("UpdateDeviceSet").size(), saves + 1);
}

// A save whose request fails unlocks the save again and leaves the screen open, as a refusal does.
TEST_F(SchoolListTest, AFailedRequestUnlocksTheSave) {
    struct Row {
        const char* name;
        simulator::FaultMode fault;
        // The clock advances by failsAfter before the failure is expected to surface.
        double failsAfter; // seconds
    };
    const std::vector<Row> rows = {
        {"the connection closes", {.closeWithoutReply = true}, 0},
        {"no answer: the time-out", {.stall = true}, 21},
    };
    storeSchedule({"07:50", "11:40", "14:00", "17:00"}, "135", "18:00");
    auto screen = openSchedule();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        service.setFaults("UpdateDeviceSet", row.fault);
        pick(*screen, 4, 17, 30);
        const std::size_t saves = requestsOf("UpdateDeviceSet").size();
        harness.tap(*screen->saveButton());
        ASSERT_TRUE(waitForAction("UpdateDeviceSet", saves + 1));
        harness.advance(row.failsAfter);
        // runPending runs on every poll, so queued failure handling reaches the screen.
        ASSERT_TRUE(waitFor([&] {
            harness.runPending();
            return screen->saveButton()->isEnabled();
        }));
        harness.settle();
        EXPECT_EQ(navigation->topViewController(), screen);
        // Clearing the faults gives the next row, and the final save, a service with no faults.
        service.clearFaults();
    }
    // Sent again, it is stored and the screen closes.
    const std::size_t saves = requestsOf("UpdateDeviceSet").size();
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", saves + 1));
    ASSERT_TRUE(
        waitFor([&] { return storedSettings().ClassDisabled4 == std::optional<std::string>("17:30"); }));
    harness.settle();
    EXPECT_NE(navigation->topViewController(), screen);
}

} // namespace
