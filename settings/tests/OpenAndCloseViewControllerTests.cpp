/*
 * Tests the power-schedule screen, which is opened from the settings list. SetUp signs in to the
 * demo account and selects one watch. openSchedule then opens settings and taps a row to push
 * OpenAndCloseViewController. The tests drive the screen's picker panel (bgView) through
 * openAction or closeAction, then cancel or confirm, then tap save. Each save is checked in the
 * UpdateDeviceSet request, the toast, the locally stored settings, the simulated service's record
 * and the settings row. Other reply codes are set with service.setResultText to cover a refused
 * save and an ended sign-in.
 */
#include "account/LoginViewController.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/kit/Toast.h"
#include "settings/OpenAndCloseViewController.h"
#include "settings/TimePickerPanel.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "settings/WatchSetViewController.h"
#include "settings/tests/SettingsScreenTest.h"

namespace {

// Identifier handed to selectWatch. The assertions below read this watch's stored times as
// TimerOpen 07:00 and TimerClose 22:00.
constexpr const char* kLily = "860000000000001";

class OpenAndCloseViewControllerTest : public SettingsScreenTest {
protected:
    // The base SetUp runs first. Signing in and selecting the watch then give every test the same
    // account and watch.
    void SetUp() override {
        SettingsScreenTest::SetUp();
        signInAs(kDemoAccount);
        selectWatch(kLily);
    }

    // Keeps the settings controller in the member so tests can later check that a save returned to
    // this same instance. Returns null when settings cannot be opened. After the tap it settles
    // the harness, so the pushed controller is on top before top<> reads it.
    std::shared_ptr<OpenAndCloseViewController> openSchedule() {
        settings = openSettings();
        if (!settings)
            return nullptr;
        // Section 1, row 1 of the settings table is the row whose button opens the schedule.
        const auto cell =
            std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cellAt(*settings->tableView(), 1, 1));
        harness.tap(*cell->buuton());
        harness.settle();
        return top<OpenAndCloseViewController>();
    }

    // Set by openSchedule; compared with the top controller after a save to prove the screen went
    // back to it.
    std::shared_ptr<WatchSetViewController> settings;
};

// The picker's row index equals the hour or minute: "07:30" selects rows 7 and 30. Empty text, the
// text "(null)" and an absent setting all start at 6:00. "25:99" lands on the last rows, 23 and
// 59. "8" gives hour 8 and minute 0.
TEST_F(OpenAndCloseViewControllerTest, ThePickerStartsAtTheStoredTimeOrSixWithinItsRows) {
    struct Case {
        std::optional<std::string> stored;
        int hour;
        int minute;
    };
    const Case cases[] = {{"07:30", 7, 30},     {"", 6, 0},        {"(null)", 6, 0},
                          {std::nullopt, 6, 0}, {"25:99", 23, 59}, {"8", 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        // std::nullopt stands for a watch with no TimerOpen setting at all.
        storeSetting("TimerOpen", c.stored);
        const auto schedule = openSchedule();
        ASSERT_NE(schedule, nullptr);
        // The label shows the stored text unchanged, even "(null)" or "25:99"; an absent setting
        // shows as empty.
        EXPECT_EQ(schedule->openTime()->text(), c.stored.value_or(""));
        schedule->openAction();
        harness.settle();
        ui::PickerView& picker = *schedule->bgView()->pickView();
        EXPECT_TRUE(picker.isVisibleInTree());
        EXPECT_EQ(picker.selectedRowInComponent(0), c.hour);
        EXPECT_EQ(picker.selectedRowInComponent(1), c.minute);
        harness.tap(*schedule->bgView()->cancelBtn());
        EXPECT_TRUE(schedule->bgView()->isHidden());
        // Pops back to the second controller on the stack, so each case opens the schedule again
        // from the same place.
        navigation->popToViewController(navigation->viewControllers().at(1).get(), false);
        harness.settle();
    }
}

// The picker opens on the stored 22:00. A cancelled pick keeps 22:00. Picking hour row 22 and
// minute row 5 and confirming shows 22:05. Save then sends the new close time with the unchanged
// 07:00 open time.
TEST_F(OpenAndCloseViewControllerTest, AConfirmedPickIsSentCloseFirstStoredAndShownOnTheSettingsScreen) {
    const auto schedule = openSchedule();
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule->openTimeLabel()->text(), core::localized("turn_on_time"));
    schedule->closeAction();
    ui::PickerView& picker = *schedule->bgView()->pickView();
    EXPECT_EQ(picker.selectedRowInComponent(0), 22) << "the stored 22:00";
    harness.pickRow(picker, 23, 0);
    harness.pickRow(picker, 5, 1);
    harness.tap(*schedule->bgView()->cancelBtn());
    EXPECT_EQ(schedule->closeTime()->text(), "22:00") << "a cancelled pick changes nothing";
    schedule->closeAction();
    harness.pickRow(picker, 22, 0);
    harness.pickRow(picker, 5, 1);
    picture("power_schedule_picking");
    // Save stands a finger's breadth above the panel's Cancel and OK, not right on top of them.
    const auto inWindow = [](const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); };
    // Requires at least 20 points between the bottom of the save button and the top of the panel.
    EXPECT_LE(inWindow(*schedule->saveButton()).maxY() + 20, inWindow(*schedule->bgView()).y());
    harness.tap(*schedule->bgView()->confirmBtn());
    EXPECT_EQ(schedule->closeTime()->text(), "22:05");

    sendAndSettle([&] { harness.tap(*schedule->saveButton()); });
    const auto sent = lastRequest("UpdateDeviceSet");
    ASSERT_TRUE(sent);
    // The request carries timeClose before timeOpen, and the keys must come in exactly this order.
    EXPECT_EQ(sent->keys(), (std::vector<std::string>{"loginId", "deviceId", "timeClose", "timeOpen",
                                                      "language", "timeZone"}));
    EXPECT_EQ(sent->value("timeClose"), "22:05");
    EXPECT_EQ(sent->value("timeOpen"), "07:00");
    EXPECT_EQ(harness.lastToast(), core::localized("edit_suc"));
    // A successful save shows its toast for 1 second. The ended sign-in below shows its toast for
    // 3 seconds.
    EXPECT_EQ(ui::kit::Toast::shown().back().duration, 1.0);
    EXPECT_EQ(storedSettings().TimerClose, "22:05");
    // "2001" is the service's device record for the selected watch. It must hold the same close
    // time as the local store.
    EXPECT_EQ(serviceSettings("2001")["TimerClose"], "22:05");
    ASSERT_EQ(top<WatchSetViewController>(), settings);
    const auto row =
        std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cellAt(*settings->tableView(), 1, 1));
    // The settings row joins both times as "<on text>:07:00 <off text>:22:05".
    EXPECT_EQ(row->listLabel()->text(),
              core::localized("turn_on_watch") + ":07:00 " + core::localized("turn_off_watch") + ":22:05");
}

TEST_F(OpenAndCloseViewControllerTest, ARefusedSaveShowsEditFailAndKeepsTheScreen) {
    const auto schedule = openSchedule();
    ASSERT_NE(schedule, nullptr);
    // Code 2 with a Message: the screen shows its own edit_fail text, stays open, and leaves the
    // stored time unchanged.
    service.setResultText("UpdateDeviceSet", R"({"Code":2,"Message":"The watch is offline"})");
    const std::size_t before = harness.toasts().size();
    sendAndSettle([&] { harness.tap(*schedule->saveButton()); });
    EXPECT_EQ(toastsSince(before),
              std::vector<std::string>{core::localized("edit_fail")})
        << "edit_fail instead of the service's Message";
    EXPECT_EQ(top<OpenAndCloseViewController>(), schedule);
    EXPECT_EQ(storedSettings().TimerOpen, "07:00");

    // A second tap sends again, so two UpdateDeviceSet requests are counted.
    sendAndSettle([&] { harness.tap(*schedule->saveButton()); });
    EXPECT_EQ(countOf("UpdateDeviceSet"), 2u) << "nothing keeps a second save from going out";
}

// An ended sign-in shows the convention's own text, not the service's Message, and leaves.
TEST_F(OpenAndCloseViewControllerTest, CodeZeroShowsAbnormalLoginAndReturnsToSignIn) {
    const auto schedule = openSchedule();
    ASSERT_NE(schedule, nullptr);
    service.setResultText("UpdateDeviceSet", R"({"Code":0,"Message":"Signed in on another phone"})");
    const std::size_t before = harness.toasts().size();
    sendAndSettle([&] { harness.tap(*schedule->saveButton()); });
    EXPECT_EQ(toastsSince(before),
              std::vector<std::string>{core::localized("abnormal_login")});
    // 3 seconds, unlike the 1 second of the success toast.
    EXPECT_EQ(ui::kit::Toast::shown().back().duration, 3.0);
    EXPECT_NE(top<LoginViewController>(), nullptr);
    // The stored close time stays at the value it had before the save.
    EXPECT_EQ(storedSettings().TimerClose, "22:00");
}

// A watch whose on time was never stored sends it empty; the service keeps its own on time and
// takes the off time, and the screen closes as after any accepted save.
TEST_F(OpenAndCloseViewControllerTest, AnEmptyStoredTimeStillSaves) {
    storeSetting("TimerOpen", "");
    const auto schedule = openSchedule();
    ASSERT_NE(schedule, nullptr);
    schedule->closeAction();
    // Only the hour changes. The minute row stays at 0 from the stored 22:00, so the confirmed
    // time is 21:00.
    harness.pickRow(*schedule->bgView()->pickView(), 21, 0);
    harness.tap(*schedule->bgView()->confirmBtn());
    sendAndSettle([&] { harness.tap(*schedule->saveButton()); });
    EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("timeOpen"), "");
    EXPECT_EQ(harness.lastToast(), core::localized("edit_suc"));
    EXPECT_EQ(top<WatchSetViewController>(), settings);
    EXPECT_EQ(storedSettings().TimerClose, "21:00");
    EXPECT_EQ(serviceSettings("2001")["TimerClose"], "21:00");
    // The service keeps its earlier 07:00 because the request carried an empty timeOpen.
    EXPECT_EQ(serviceSettings("2001")["TimerOpen"], "07:00");
}

} // namespace
