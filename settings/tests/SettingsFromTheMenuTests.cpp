/*
 * Drives one signed-in session on watch 2001 through the settings screen the way a user would,
 * then checks what each save sent, what the service's DeviceSet holds and what the local settings
 * row holds. Each part reaches a sub-screen either by selecting a row or by tapping a cell's
 * button, changes it through a picker or a switch, and saves. All parts share one settings screen.
 * Every sub-screen save must land back on that same object. The first save closes the screen, so
 * it is opened again from the menu.
 */
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "settings/AlarmSetViewController.h"
#include "settings/AlarmState.h"
#include "settings/GotoSchoolViewController.h"
#include "settings/LightTimeViewController.h"
#include "settings/OpenAndCloseViewController.h"
#include "settings/TimePickerPanel.h"
#include "settings/WatchSetAlarmViewController.h"
#include "settings/WatchSetThreeTableViewCell.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "settings/WatchSetViewController.h"
#include "settings/WeekdayButtons.h"
#include "settings/tests/SettingsScreenTest.h"

namespace {

// A parent signs in, opens the watch settings from the left menu and changes the watch, step by
// step, against the simulated service.
class SettingsFromTheMenuTest : public SettingsScreenTest {
protected:
    // The order matters. The base SetUp sets the phone language and shows sign-in. The shared
    // alarm state is then cleared so an earlier test's alarms don't appear in the alarm list. Only
    // after that does the demo account sign in.
    void SetUp() override {
        SettingsScreenTest::SetUp();
        AlarmState::shared().reset();
        signInAs(kDemoAccount);
    }

    // In section 1, row 0 is class times and row 1 is the power schedule, and both cells have a
    // button. The cast yields null for a cell of another kind, and the caller's dereference would
    // then fail.
    std::shared_ptr<WatchSetTwoTableViewCell> twoCell(WatchSetViewController& settings, int row) {
        return std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cellAt(*settings.tableView(), 1, row));
    }
};

TEST_F(SettingsFromTheMenuTest, SwitchesLightTimeCommandPowerScheduleAlarmAndClassTimes) {
    auto settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->title(), core::localized("watch_setting"));

    // A switch and the light time, saved.
    harness.selectRow(*settings->tableView(), {2, 0});
    // Selecting section 2, row 0 (bright_time) pushes the light-time list.
    harness.settle();
    auto light = top<LightTimeViewController>();
    ASSERT_NE(light, nullptr);
    // Row 4 of the light-time list is the choice the service later holds as BrightScreen "30".
    harness.selectRow(*light->tableVIew(), {0, 4});
    harness.settle();
    // Choosing a light time returns to the same settings screen object, not a new one. The choice
    // goes out with the next save, together with the switch below.
    ASSERT_EQ(top<WatchSetViewController>(), settings);
    // Section 1, row 2 is the refused-stranger switch.
    tapSwitchOf(*settings->tableView(), 1, 2);
    sendAndSettle([&] { harness.tap(*settings->saveBtn()); });
    EXPECT_EQ(serviceSettings("2001")["BrightScreen"], "30");
    // Both local columns below are read from the row of the current bind number, which signInAs
    // left selected.
    EXPECT_EQ(serviceSettings("2001")["SetInfo"], "1-1-1-1-0-1-0-0-0-0-0-1") << "refusing strangers' calls";
    EXPECT_EQ(storedSettings().RefusedStrangerCalls, "1");
    EXPECT_EQ(storedSettings().BrightScreen, "30");

    // A command, after its confirmation.
    settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // Section 3, row 3 is remote_restart, whose command is DeviceReset. Selecting it only raises
    // the confirmation.
    harness.selectRow(*settings->tableView(), {3, 3});
    harness.settle();
    EXPECT_EQ(harness.requireAlert().message(), core::localized("sure_remote_restart"));
    // Nothing goes out while the confirmation is still open.
    EXPECT_EQ(countOf("SendDeviceCommand"), 0u);
    // Its reply carries no message, so nothing shows: only the request is awaited.
    ASSERT_TRUE(waitForRequests(1, [&] { harness.answerAlert(core::localized("OK")); }));
    harness.settle();
    const auto command = lastRequest("SendDeviceCommand");
    ASSERT_TRUE(command);
    // The keys are compared in the order the request carries them.
    EXPECT_EQ(command->keys(), (std::vector<std::string>{"loginId", "deviceId", "commandType", "paramter"}));
    EXPECT_EQ(command->value("commandType"), "DeviceReset");
    EXPECT_EQ(command->value("paramter"), "1");
    EXPECT_EQ(top<WatchSetViewController>(), settings);

    // The power schedule.
    harness.tap(*twoCell(*settings, 1)->buuton());
    harness.settle();
    auto schedule = top<OpenAndCloseViewController>();
    ASSERT_NE(schedule, nullptr);
    // Called directly, this shows the picker panel for the power-on time.
    schedule->openAction();
    // Component 0 is the hour and component 1 the minute, so rows 6 and 45 give the 06:45 read
    // back below.
    harness.pickRow(*schedule->bgView()->pickView(), 6, 0);
    harness.pickRow(*schedule->bgView()->pickView(), 45, 1);
    harness.tap(*schedule->bgView()->confirmBtn());
    sendAndSettle([&] { harness.tap(*schedule->saveButton()); });
    ASSERT_EQ(top<WatchSetViewController>(), settings);
    // The list label holds more text than the time, so only the ":06:45" part is searched for.
    EXPECT_NE(twoCell(*settings, 1)->listLabel()->text().find(":06:45"), std::string::npos);
    EXPECT_EQ(serviceSettings("2001")["TimerOpen"], "06:45");

    // An alarm.
    harness.selectRow(*settings->tableView(), {3, 0});
    harness.settle();
    auto alarms = top<WatchSetAlarmViewController>();
    ASSERT_NE(alarms, nullptr);
    // The third alarm cell, row 2, is the one the service keeps as Alarm3 and WeekAlarm3.
    harness.tap(
        *std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cellAt(*alarms->tableView(), 0, 2))->buuton());
    harness.settle();
    auto editor = top<AlarmSetViewController>();
    ASSERT_NE(editor, nullptr);
    // Hour row 20 with minute row 0 gives 20:00.
    harness.pickRow(*editor->pickView(), 20, 0);
    // The sixth day button. With the picked time it appears on the service as WeekAlarm3 "0:6".
    harness.tap(*editor->dayButtons()->buttons()[5]);
    // Confirming returns to the alarm list. Only the list's save sends anything.
    harness.tap(*editor->confirmButton());
    harness.settle();
    sendAndSettle([&] { harness.tap(*alarms->saveBtn()); });
    ASSERT_EQ(top<WatchSetViewController>(), settings);
    EXPECT_EQ(serviceSettings("2001")["Alarm3"], "20:00");
    EXPECT_EQ(serviceSettings("2001")["WeekAlarm3"], "0:6");
    // The list is reopened to check that its cell reads the saved time back.
    harness.selectRow(*settings->tableView(), {3, 0});
    harness.settle();
    alarms = top<WatchSetAlarmViewController>();
    ASSERT_NE(alarms, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cellAt(*alarms->tableView(), 0, 2))
                  ->titleLabel()
                  ->text(),
              "20:00");
    // Back from the alarm list, which leaves the settings screen on top for the class times.
    harness.tap(*harness.findImage("back_normal"));
    harness.settle();

    // Class times.
    harness.tap(*twoCell(*settings, 0)->buuton());
    harness.settle();
    auto classTimes = top<GotoSchoolViewController>();
    ASSERT_NE(classTimes, nullptr);
    // Button 1 is the start of the morning period, so it becomes the 07:40 that leads the list
    // label.
    harness.tap(*classTimes->timeButton(1));
    harness.pickRow(*classTimes->bgView()->pickView(), 7, 0);
    harness.pickRow(*classTimes->bgView()->pickView(), 40, 1);
    harness.tap(*classTimes->bgView()->confirmBtn());
    sendAndSettle([&] { harness.tap(*classTimes->saveButton()); });
    ASSERT_EQ(top<WatchSetViewController>(), settings);
    EXPECT_EQ(twoCell(*settings, 0)->listLabel()->text(), "07:40~11:30 14:00~16:30");
    EXPECT_EQ(serviceSettings("2001")["ClassDisabled1"], "07:40-11:30");
    // The local row keeps only the start of the first period, while the service keeps the whole
    // range.
    EXPECT_EQ(storedSettings().ClassDisabled1, "07:40");
}

} // namespace
