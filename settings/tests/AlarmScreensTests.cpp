/*
 * Drives the watch-alarm screens the way a person does: the settings screen's alarm row opens the
 * list of three alarms, a row's button opens that alarm's editor, and the list's save sends an
 * UpdateDeviceSet request. Edits confirmed in the editor are held as pending values in the shared
 * AlarmState. The list shows them at once, while the stored record changes only after an accepted
 * save. Each test starts from a reset AlarmState, with the demo account signed in and watch kLily
 * chosen. The tests check the row texts, the request's keys and values, the local store and the
 * service's own record.
 */
#include "account/LoginViewController.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "settings/AlarmSetViewController.h"
#include "settings/AlarmState.h"
#include "settings/WatchSetAlarmViewController.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "settings/WatchSetViewController.h"
#include "settings/WeekdayButtons.h"
#include "settings/tests/SettingsScreenTest.h"

namespace {

constexpr const char* kLily = "860000000000001";
constexpr const char* kTom = "860000000000002";

class AlarmScreensTest : public SettingsScreenTest {
protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        // AlarmState is shared across screens and holds pending edits, so it is reset before each
        // test; otherwise one test's confirmed alarm would show in the next.
        AlarmState::shared().reset();
        signInAs(kDemoAccount);
        selectWatch(kLily);
    }

    // Keeps the settings screen in the fixture so tests can check that it is back on top after a
    // save; answers null when it could not be opened.
    std::shared_ptr<WatchSetAlarmViewController> openAlarms() {
        settings = openSettings();
        if (!settings)
            return nullptr;
        // Section 3, row 0 of the settings table is the alarm row; selecting it pushes the alarm
        // list.
        harness.selectRow(*settings->tableView(), {3, 0});
        harness.settle();
        return top<WatchSetAlarmViewController>();
    }

    std::shared_ptr<WatchSetTwoTableViewCell> row(WatchSetAlarmViewController& list, int index) {
        // Each alarm is a row of section 0 of the list's table, drawn as a
        // WatchSetTwoTableViewCell; the cast answers null for any other cell.
        return std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cellAt(*list.tableView(), 0, index));
    }

    std::shared_ptr<AlarmSetViewController> edit(WatchSetAlarmViewController& list, int index) {
        // Tapping the row's buuton, not selecting the row, is what opens that alarm's editor.
        harness.tap(*row(list, index)->buuton());
        harness.settle();
        return top<AlarmSetViewController>();
    }

    std::shared_ptr<WatchSetViewController> settings;
};

TEST_F(AlarmScreensTest, AConfirmedAlarmShowsAtOnceAndIsSavedAsShown) {
    const auto list = openAlarms();
    ASSERT_NE(list, nullptr);
    // Row 0 shows the demo record's alarm 1, its stored days listed with a blank before each
    // English day name.
    EXPECT_EQ(row(*list, 0)->titleLabel()->text(), "06:50");
    EXPECT_EQ(row(*list, 0)->listLabel()->text(), " Mon Tue Wed Thu Fri");
    EXPECT_TRUE(row(*list, 0)->OnOff()->isOn());
    EXPECT_EQ(row(*list, 1)->listLabel()->text(), "") << "stored 0: names no day";
    picture("alarm_list");

    const auto editor = edit(*list, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), core::localized("watch_alarm_edit"));
    // Component 0 is the hour and component 1 the minute, and the row index is the value itself,
    // so rows 7 and 30 give 07:30.
    harness.pickRow(*editor->pickView(), 7, 0);
    harness.pickRow(*editor->pickView(), 30, 1);
    // Buttons 0 and 4 are the first and fifth day; once confirmed they become the digits 1 and 5,
    // sent below as 1:15.
    harness.tap(*editor->dayButtons()->buttons()[0]);
    harness.tap(*editor->dayButtons()->buttons()[4]);
    EXPECT_EQ(editor->dayButtons()->buttons()[0]->tag(), 101);
    picture("alarm_editor");
    harness.tap(*editor->confirmButton());
    harness.settle();
    ASSERT_EQ(top<WatchSetAlarmViewController>(), list);
    EXPECT_EQ(row(*list, 1)->titleLabel()->text(), "07:30");
    // A confirmed row shows the editor's own day text, each day name followed by two blanks, not
    // the stored form that row 0 shows.
    EXPECT_EQ(row(*list, 1)->listLabel()->text(), "周一  周五  ");

    // Row 1 was off; turning it on makes its flag 1, so weekAlarm2 is sent as the on-flag, a colon
    // and the day digits.
    harness.tap(*row(*list, 1)->OnOff());
    sendAndSettle([&] { harness.tap(*list->saveBtn()); });
    const auto sent = lastRequest("UpdateDeviceSet");
    ASSERT_TRUE(sent);
    // The request keeps this key order: the session ids, the three day fields, the three times,
    // then language and time zone.
    EXPECT_EQ(sent->keys(),
              (std::vector<std::string>{"loginId", "deviceId", "weekAlarm1", "weekAlarm2", "weekAlarm3",
                                        "alarm1", "alarm2", "alarm3", "language", "timeZone"}));
    EXPECT_EQ(sent->value("weekAlarm1"), "1:12345");
    EXPECT_EQ(sent->value("weekAlarm2"), "1:15");
    // Alarm 3 was left alone and goes back in its stored form, off with no days.
    EXPECT_EQ(sent->value("weekAlarm3"), "0:");
    EXPECT_EQ(sent->value("alarm1"), "06:50");
    EXPECT_EQ(sent->value("alarm2"), "07:30");
    EXPECT_EQ(harness.toasts().back(), core::localized("save_suc"));
    // An accepted save toasts save_suc and pops back to the settings screen.
    EXPECT_EQ(top<WatchSetViewController>(), settings);
    // The save reaches both the local record and the service's record of device 2001, the watch
    // the test selected.
    EXPECT_EQ(storedSettings().weekAlarm2, "1:15");
    EXPECT_EQ(storedSettings().alarm2, "07:30");
    EXPECT_EQ(serviceSettings("2001")["WeekAlarm2"], "1:15");
    EXPECT_EQ(serviceSettings("2001")["Alarm2"], "07:30");
}

// The editor opens with the stored days chosen, so a change of the time alone keeps them.
TEST_F(AlarmScreensTest, TheEditorOpensOnTheStoredDaysAndATimeOnlyEditKeepsThem) {
    const auto list = openAlarms();
    ASSERT_NE(list, nullptr);
    const auto editor = edit(*list, 0);
    ASSERT_NE(editor, nullptr);
    for (std::size_t day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        const auto& button = editor->dayButtons()->buttons()[day];
        // A day counts as chosen when its button has a background image; buttons 0 to 4 are days 1
        // to 5.
        EXPECT_EQ(button->currentBackgroundImage() != nullptr, day < 5) << "the stored 12345";
    }
    EXPECT_EQ(editor->pickView()->selectedRowInComponent(0), 6) << "the stored 06:50";
    EXPECT_EQ(editor->pickView()->selectedRowInComponent(1), 50);
    // Only the time changes and no day button is tapped, so the digits 12345 come from the state
    // the editor opened with.
    harness.pickRow(*editor->pickView(), 7, 0);
    harness.pickRow(*editor->pickView(), 15, 1);
    harness.tap(*editor->confirmButton());
    harness.settle();
    ASSERT_EQ(top<WatchSetAlarmViewController>(), list);
    EXPECT_EQ(row(*list, 0)->titleLabel()->text(), "07:15");
    EXPECT_EQ(row(*list, 0)->listLabel()->text(), "周一  周二  周三  周四  周五  ");

    sendAndSettle([&] { harness.tap(*list->saveBtn()); });
    EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("weekAlarm1"), "1:12345");
    EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("alarm1"), "07:15");
    EXPECT_EQ(serviceSettings("2001")["WeekAlarm1"], "1:12345");
}

TEST_F(AlarmScreensTest, EmptyAlarmsShowMidnightAndCustomAndSaveThePlaceholder) {
    // Every alarm column is emptied before the list opens, so each row falls back to its
    // placeholders.
    for (const char* column : {"weekAlarm1", "weekAlarm2", "weekAlarm3", "alarm1", "alarm2", "alarm3"})
        storeSetting(column, "");
    const auto list = openAlarms();
    ASSERT_NE(list, nullptr);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(row(*list, index)->titleLabel()->text(), "00:00");
        // With no stored days the row shows the localized custom text, and the switch is off.
        EXPECT_EQ(row(*list, index)->listLabel()->text(), core::localized("custom"));
        EXPECT_FALSE(row(*list, index)->OnOff()->isOn());
    }
    // Turned off, another alarm's editor opened and left: the record's flag shows again.
    harness.tap(*row(*list, 2)->OnOff());
    const auto editor = edit(*list, 0);
    ASSERT_NE(editor, nullptr);
    harness.tap(*editor->cancelButton());
    harness.settle();
    EXPECT_FALSE(row(*list, 2)->OnOff()->isOn());

    // Only row 0 is turned on. Empty days are sent as the placeholder digit 0, so row 0 goes as
    // 1:0 and row 1 as 0:0.
    harness.tap(*row(*list, 0)->OnOff());
    sendAndSettle([&] { harness.tap(*list->saveBtn()); });
    const auto sent = lastRequest("UpdateDeviceSet");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->value("weekAlarm1"), "1:0");
    EXPECT_EQ(sent->value("weekAlarm2"), "0:0");
    // An empty time goes out as 00:00, the midnight the row showed.
    EXPECT_EQ(sent->value("alarm3"), "00:00");
}

TEST_F(AlarmScreensTest, PendingAlarmsStayWithTheirWatch) {
    const auto list = openAlarms();
    ASSERT_NE(list, nullptr);
    const auto editor = edit(*list, 0);
    // Only the hour is picked; the minute stays on the stored 50, which gives 09:50.
    harness.pickRow(*editor->pickView(), 9, 0);
    harness.tap(*editor->confirmButton());
    harness.settle();
    EXPECT_EQ(row(*list, 0)->titleLabel()->text(), "09:50");
    // Pops back to the second screen on the stack without saving, leaving Lily's 09:50 pending.
    navigation->popToViewController(navigation->viewControllers().at(1).get(), false);
    harness.settle();

    // Choosing another watch makes the state belong to it, so Lily's pending edit must neither
    // show nor be sent for Tom.
    selectWatch(kTom);
    storeSetting("alarm1", "05:45");
    const auto other = openAlarms();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(row(*other, 0)->titleLabel()->text(), "05:45");
    EXPECT_EQ(row(*other, 0)->listLabel()->text(), " Mon Tue Wed Thu Fri");
    sendAndSettle([&] { harness.tap(*other->saveBtn()); });
    // Device 2002 is Tom's watch, and alarm1 carries Tom's stored time rather than Lily's pending
    // one.
    EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("deviceId"), "2002");
    EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("alarm1"), "05:45");
}

TEST_F(AlarmScreensTest, ARefusedSaveKeepsThePendingAlarmsAndCodeZeroSignsOut) {
    const auto list = openAlarms();
    ASSERT_NE(list, nullptr);
    const auto editor = edit(*list, 2);
    harness.pickRow(*editor->pickView(), 21, 0);
    harness.tap(*editor->confirmButton());
    harness.settle();
    // Code 2 refuses the save; the service's Message here is a localization key.
    service.setResultText("UpdateDeviceSet", R"({"Code":2,"Message":"edit_fail"})");
    const std::size_t before = harness.toasts().size();
    sendAndSettle([&] { harness.tap(*list->saveBtn()); });
    const auto toasts = harness.toasts();
    // The two toasts come in order: the app's save_fail text, then the localized Message.
    EXPECT_EQ(std::vector<std::string>(toasts.begin() + static_cast<long>(before), toasts.end()),
              (std::vector<std::string>{core::localized("save_fail"), core::localized("edit_fail")}));
    // The refused save leaves the stored alarm3 at 00:00, while the row keeps the pending 21:00.
    EXPECT_EQ(storedSettings().alarm3, "00:00");
    EXPECT_EQ(row(*list, 2)->titleLabel()->text(), "21:00");

    // An ended sign-in shows the service's Message alone, not the convention's own text.
    service.setResultText("UpdateDeviceSet", R"({"Code":0,"Message":"Signed in on another phone"})");
    const std::size_t beforeSignIn = harness.toasts().size();
    sendAndSettle([&] { harness.tap(*list->saveBtn()); });
    // Code 0 ends the sign-in, and the login screen comes on top.
    EXPECT_NE(top<LoginViewController>(), nullptr);
    EXPECT_EQ(toastsSince(beforeSignIn), std::vector<std::string>{"Signed in on another phone"});
}

} // namespace
