/*
 * Drives the class-time disable editor through the settings screen against the simulated service.
 * Each test signs in, selects one watch, opens the editor from a settings row, picks times with
 * the picker as a user would, and taps save. The results are then read in three places: the
 * UpdateDeviceSet requests the service counted, the local store through storedSettings, and the
 * screen and toast the harness shows. The schedule form of the same editor is checked to write the
 * same store columns.
 */
#include "account/LoginViewController.h"
#include "location/SchoolListViewController.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/kit/Toast.h"
#include "settings/ClassTimeEditorViewController.h"
#include "settings/GotoSchoolViewController.h"
#include "settings/TimePickerPanel.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "settings/WatchSetViewController.h"
#include "settings/WeekdayButtons.h"
#include "settings/tests/SettingsScreenTest.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

namespace {

// Bind number of the watch every test works on: SetUp selects it, and the store rows for
// LatestTime and the class times are keyed by it.
constexpr const char* kLily = "860000000000001";

// The class schedule's form of the editor: day tags from 11, no noon bounds, the save locked while
// it runs, "pop" written after a success.
class ScheduleEditor : public ClassTimeEditorViewController {
public:
    // Builds the editor from SchoolListViewController's schedule options and an argument carrying
    // kLily, so it edits the watch the fixture selects and its saves reach the same store rows.
    ScheduleEditor()
        : ClassTimeEditorViewController(SchoolListViewController::scheduleOptions(),
                                        WatchArgument::withBindNumber(kLily)) {}
};

class GotoSchoolViewControllerTest : public SettingsScreenTest {
protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        signInAs(kDemoAccount);
        selectWatch(kLily);
    }

    // Opens settings and keeps it in the settings field, so tests can later check that a save
    // returned to that same screen. It then taps the button of the cell at (1, 0) and answers the
    // editor if it is on top, or nullptr when settings does not open.
    std::shared_ptr<GotoSchoolViewController> openClassTimes() {
        settings = openSettings();
        if (!settings)
            return nullptr;
        const auto cell =
            std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cellAt(*settings->tableView(), 1, 0));
        harness.tap(*cell->buuton());
        harness.settle();
        return top<GotoSchoolViewController>();
    }

    // Picks the time for the button with the tag, as a person does.
    void pick(ClassTimeEditorViewController& editor, int tag, int hour, int minute) {
        harness.tap(*editor.timeButton(tag));
        // Rows stand for their own values: row 11 in component 0 is hour 11 and row 30 in
        // component 1 is minute 30, as the preset check in the store test confirms.
        harness.pickRow(*editor.bgView()->pickView(), hour, 0);
        harness.pickRow(*editor.bgView()->pickView(), minute, 1);
        harness.tap(*editor.bgView()->confirmBtn());
    }

    // The latest-time check compares the afternoon end with this LatestTime value from
    // favourite_info.
    static void storeLatestTime(const std::optional<std::string>& latest) {
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "LatestTime", latest,
                                                                       std::string(kLily));
    }

    std::shared_ptr<WatchSetViewController> settings;
};

TEST_F(GotoSchoolViewControllerTest, TheBoundsAndTheCheckDecideWhatIsSent) {
    struct Case {
        const char* what;
        int times[4][2];
        std::optional<std::string> latest;
        const char* toast; // none: sent
    };
    // From the cases: a morning end after 12:00 or an afternoon start before it is refused, and
    // 12:00 for both passes. An afternoon end of 16:30 is refused only against a latest time of
    // 16:00. Both "(null)" and "" let later ends through.
    const Case cases[] = {
        {"morning ends 12:30", {{8, 0}, {12, 30}, {13, 30}, {16, 30}}, "18:30", "select_morning_time"},
        {"afternoon starts 11:50", {{8, 0}, {11, 30}, {11, 50}, {16, 30}}, "18:30", "select_afternoon_time"},
        {"both bounds at 12:00", {{8, 0}, {12, 0}, {12, 0}, {16, 30}}, "18:30", nullptr},
        {"afternoon ends after 16:00", {{8, 0}, {11, 30}, {13, 30}, {16, 30}}, "16:00", "select_right_time"},
        {"no latest time home", {{8, 0}, {11, 30}, {13, 30}, {16, 30}}, "(null)", nullptr},
        {"an empty latest time home", {{7, 50}, {11, 40}, {14, 0}, {17, 0}}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeLatestTime(c.latest);
        const auto editor = openClassTimes();
        ASSERT_NE(editor, nullptr);
        for (int tag = 1; tag <= 4; ++tag)
            pick(*editor, tag, c.times[tag - 1][0], c.times[tag - 1][1]);
        // Counted before the save, so each case checks only its own request.
        const std::size_t sent = countOf("UpdateDeviceSet");
        // A refused save never reaches the service: the toast lasts 3 seconds and the count stays
        // put.
        if (c.toast) {
            harness.tap(*editor->saveButton());
            harness.settle();
            EXPECT_EQ(harness.lastToast(), core::localized(c.toast));
            EXPECT_EQ(ui::kit::Toast::shown().back().duration, 3.0);
            EXPECT_EQ(countOf("UpdateDeviceSet"), sent);
            navigation->popToViewController(navigation->viewControllers().at(1).get(), false);
        } else {
            // A passing save sends exactly one request, shows edit_suc and leaves the settings
            // screen on top, which is then popped for the next case.
            sendAndSettle([&] { harness.tap(*editor->saveButton()); });
            EXPECT_EQ(countOf("UpdateDeviceSet"), sent + 1);
            EXPECT_EQ(harness.lastToast(), core::localized("edit_suc"));
            EXPECT_NE(top<WatchSetViewController>(), nullptr);
            navigation->popViewController(false);
        }
        harness.settle();
    }
}

// What the service answers a save, or how the request ends without an answer: a refusal says
// "edit_fail" and the screen stays, Code 0 returns to the sign-in screen, and neither stores the
// times; a request lost on the way back shows nothing. Save stays usable where the screen stays.
TEST_F(GotoSchoolViewControllerTest, ASaveNotAcceptedStoresNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> resultText;
        simulator::FaultMode fault;
        const char* toast; // none: nothing shown
        // The toast lengths the cases expect: 1 second for edit_fail and 3 for abnormal_login.
        double toastSeconds;
        bool atSignIn;
        int morningEndMinute; // of 11 o'clock, picked for the save
    };
    // The service keeps what a request that lost its reply carried, and the home poll may bring it
    // into the store: each case picks a time of its own.
    const Case cases[] = {
        {"another Code", R"({"Code":3,"Message":"nope"})", {}, "edit_fail", 1.0, false, 40},
        {"the connection closes", std::nullopt, {.closeWithoutReply = true}, nullptr, 0, false, 45},
        {"Code 0", R"({"Code":0,"Message":"nope"})", {}, "abnormal_login", 3.0, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto editor = openClassTimes();
        ASSERT_NE(editor, nullptr);
        // Only the morning end changes, to 11:40, 11:45 or 11:50, which is inside the noon bound,
        // so the save is sent.
        pick(*editor, 2, 11, c.morningEndMinute);
        // For example, 40 gives "11:40", the same text the store would hold, so the check below
        // can tell whether this case's time was stored.
        const std::string picked = "11:" + std::to_string(c.morningEndMinute);
        service.setResultText("UpdateDeviceSet", c.resultText);
        service.setFaults("UpdateDeviceSet", c.fault);
        // Emptied so that back() and the emptiness check see only toasts from this save.
        ui::kit::Toast::clearShown();
        const std::size_t sent = countOf("UpdateDeviceSet");
        harness.tap(*editor->saveButton());
        // Waiting for exactly one more request shows the tap sent the save before the outcome is
        // judged.
        ASSERT_TRUE(waitFor([&] { return countOf("UpdateDeviceSet") == sent + 1; }));
        if (c.toast) {
            ASSERT_TRUE(waitFor([&] { return !ui::kit::Toast::shown().empty(); }));
            EXPECT_EQ(ui::kit::Toast::shown().back().text, core::localized(c.toast));
            EXPECT_EQ(ui::kit::Toast::shown().back().duration, c.toastSeconds);
        }
        harness.settle();
        service.clearFaults();
        service.setResultText("UpdateDeviceSet", std::nullopt);
        if (c.resultText) {
            EXPECT_NE(storedSettings().ClassDisabled2, picked);
        }
        if (c.atSignIn) {
            EXPECT_NE(top<LoginViewController>(), nullptr);
            // Code 0 is the last case; with the sign-in screen on top the test ends here instead
            // of popping back.
            return;
        }
        if (!c.toast) {
            EXPECT_TRUE(ui::kit::Toast::shown().empty());
        }
        ASSERT_EQ(top<GotoSchoolViewController>(), editor);
        EXPECT_TRUE(editor->saveButton()->isEnabled());
        navigation->popToViewController(navigation->viewControllers().at(1).get(), false);
        harness.settle();
    }
}

TEST_F(GotoSchoolViewControllerTest, ASaveIsStoredShownOnTheSettingsScreenAndKeptByTheService) {
    const auto editor = openClassTimes();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->timeButton(1)->currentTitle(), "08:00");
    for (int day = 0; day < 5; ++day)
        EXPECT_NE(editor->dayButtons()->buttons()[static_cast<std::size_t>(day)]->currentBackgroundImage(),
                  nullptr);
    EXPECT_EQ(editor->dayButtons()->buttons()[0]->tag(), 101);
    harness.tap(*editor->timeButton(2));
    EXPECT_EQ(editor->bgView()->pickView()->selectedRowInComponent(0), 11) << "preset from the stored 11:30";
    EXPECT_EQ(editor->bgView()->pickView()->selectedRowInComponent(1), 30);
    harness.pickRow(*editor->bgView()->pickView(), 40, 1);
    harness.tap(*editor->bgView()->confirmBtn());
    // With days 1 to 5 set at the start, tapping the fifth button clears day 5 and tapping the
    // seventh sets day 7, so 12345 becomes the 12347 sent below.
    harness.tap(*editor->dayButtons()->buttons()[4]);
    harness.tap(*editor->dayButtons()->buttons()[6]);
    harness.settle();
    savePicture("class_times");

    sendAndSettle([&] { harness.tap(*editor->saveButton()); });
    const auto sent = lastRequest("UpdateDeviceSet");
    ASSERT_TRUE(sent);
    // The request carries exactly these keys in this order. classDisable1 joins buttons 1 and 2 as
    // start-end, and classDisable2 joins buttons 3 and 4.
    EXPECT_EQ(sent->keys(), (std::vector<std::string>{"loginId", "deviceId", "classDisable1", "classDisable2",
                                                      "weekDisable", "language", "timeZone"}));
    EXPECT_EQ(sent->value("classDisable1"), "08:00-11:40");
    EXPECT_EQ(sent->value("classDisable2"), "14:00-16:30");
    EXPECT_EQ(sent->value("weekDisable"), "12347");
    // The store keeps each time in its own column, with ClassDisabled2 holding 11:40 alone, while
    // the service keeps the joined range.
    const DeviceSetModel stored = storedSettings();
    EXPECT_EQ(stored.ClassDisabled2, "11:40");
    EXPECT_EQ(stored.WeekDisabled, "12347");
    EXPECT_EQ(serviceSettings("2001")["ClassDisabled1"], "08:00-11:40");
    ASSERT_EQ(top<WatchSetViewController>(), settings);
    const auto row =
        std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cellAt(*settings->tableView(), 1, 0));
    // The settings row shows both ranges, with ~ between start and end and a space between the
    // two.
    EXPECT_EQ(row->listLabel()->text(), "08:00~11:40 14:00~16:30");
}

TEST_F(GotoSchoolViewControllerTest, TheScheduleFormOfTheEditorWritesTheSameColumns) {
    // The stored 9:7 has a single-digit hour and minute; the editor shows it padded as 09:07.
    storeSetting("ClassDisabled3", "9:7");
    auto schedule = std::make_shared<ScheduleEditor>();
    navigation->pushViewController(schedule, false);
    harness.settle();
    EXPECT_EQ(schedule->timeButton(3)->currentTitle(), "09:07")
        << "a stored time of another form as its picker rows";
    EXPECT_EQ(schedule->dayButtons()->buttons()[0]->tag(), 11);
    // 12:30 as a morning end is refused by the class-time form but accepted here.
    pick(*schedule, 2, 12, 30);
    pick(*schedule, 3, 14, 0);
    // A one-second delay keeps the request open long enough to see the save button locked;
    // advance(1.0) later lets the reply land.
    service.setFaults("UpdateDeviceSet", simulator::FaultMode{.delay = std::chrono::seconds(1)});
    harness.tap(*schedule->saveButton());
    ASSERT_TRUE(waitFor([&] { return countOf("UpdateDeviceSet") == 1; }));
    EXPECT_FALSE(schedule->saveButton()->isEnabled()) << "locked while the save runs";
    harness.advance(1.0);
    waitFor([&] { return storedSettings().ClassDisabled2 == std::optional<std::string>("12:30"); });
    harness.settle();
    EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("classDisable1"), "08:00-12:30") << "no noon bounds here";
    EXPECT_EQ(storedSettings().ClassDisabled3, "14:00");
    EXPECT_EQ(storedSettings().WeekDisabled, "12345");
    EXPECT_EQ(defaults().string("pop"), "0");

    // The class-time disable shows what the schedule stored.
    const auto editor = openClassTimes();
    ASSERT_NE(editor, nullptr);
    // Both times the schedule form saved appear in the class-time editor, which reads the same
    // columns.
    EXPECT_EQ(editor->timeButton(2)->currentTitle(), "12:30");
    EXPECT_EQ(editor->timeButton(3)->currentTitle(), "14:00");
}

} // namespace
