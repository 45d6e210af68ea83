/*
 * Drives the health menu and its step, sleep and heart-rate screens against the simulated service.
 * The tests check what each row and screen reads, and what each switch change or sleep save sends
 * and stores. Before every test the fixture clears the shared HealthState and the three switch
 * defaults. Its helpers write the device_set columns, the location's Health text and the firmware
 * name that the screens read. Tests then tap switches, answer the confirmation alert or pick sleep
 * times. They compare the UpdateDeviceSet parameters, kLily's device_set row and the toasts.
 */
#include "platform/core/Localization.h"
#include "platform/gfx/Contrast.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/PictureContrast.h"
#include "platform/ui/render/Screenshot.h"
#include "settings/HealthState.h"
#include "settings/HealthTableViewCell.h"
#include "settings/HealthViewController.h"
#include "settings/SleepViewController.h"
#include "settings/StepTableViewCell.h"
#include "settings/StepViewController.h"
#include "settings/heartViewController.h"
#include "settings/tests/ContactsScreenTest.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

namespace {

class HealthScreensTest : public ContactsScreenTest {
protected:
    void SetUp() override {
        ContactsScreenTest::SetUp();
        // HealthState is shared across screens, so it and the switch defaults are reset here to
        // keep one test's choices out of the next.
        HealthState::shared() = HealthState{};
        for (const char* key : {"step_set", "sleep_set", "Heartrate_set"})
            defaults().remove(key);
    }
    DataManager& store() { return DataManager::shareInstance(); }
    // Reads kLily's row by bind number rather than the current watch, so a test that changes the
    // current watch still checks this one.
    DeviceSetModel settings() { return store().isSelectDeviceSetTable(std::string(kLily)).front(); }
    void setStored(const char* column, const std::string& value) {
        store().updataSQLAndTypeAndValueAndBindle("device_set", column, value, std::string(kLily));
    }
    void setHealth(const std::string& health) {
        // The location row for device 2001 is replaced whole: it is read, changed, deleted and
        // added back with the new Health text.
        auto locations = store().isSelectLocationTable(std::string("2001"));
        ASSERT_FALSE(locations.empty());
        LocationModel location = locations.front();
        location.Health = health;
        store().deleteLocationWithDeviceID(std::string("2001"));
        store().addLocationDeviceID(location);
    }
    void setFirmware(const std::string& firmware) {
        store().updataSQLAndTypeAndValueAndBindle("favourite_info", "CurrentFirmware", firmware,
                                                  std::string(kLily));
    }
    std::shared_ptr<HealthTableViewCell> row(HealthViewController& menu, int index) {
        // Pending work runs first, so the cell reflects any queued reply or state change.
        harness.runPending();
        return std::dynamic_pointer_cast<HealthTableViewCell>(
            menu.tableView()->cellForRowAtIndexPath({0, index}));
    }
    // One row of the menu with what it reads and what the screen it opens shows.
    struct ReadingCase {
        const char* name;
        int row;
        std::string menuReading;
        std::vector<std::string> screen; // the detail screen's values, or the sleep screen's result
    };
    // Opens the row's screen and answers what it shows: the sleep screen's result, or the detail
    // screen's values.
    std::vector<std::string> readingOfTheScreenOpenedFrom(HealthViewController& menu, int index) {
        // The sleep row opens SleepViewController, whose result label is the reading; the other
        // rows open a detail screen that is read row by row.
        harness.selectRow(*menu.tableView(), {0, index});
        if (auto sleep = top<SleepViewController>())
            return {sleep->jieguo2Label()->text()};
        auto detail = top<HealthDetailViewController>();
        if (!detail) {
            ADD_FAILURE() << "the row opened neither the sleep screen nor a detail screen";
            return {};
        }
        return values(*detail);
    }
    std::vector<std::string> values(HealthDetailViewController& screen) {
        harness.runPending();
        std::vector<std::string> shown;
        for (int i = 0; i < screen.tableView()->numberOfRowsInSection(0); ++i) {
            auto cell = std::dynamic_pointer_cast<StepTableViewCell>(
                screen.tableView()->cellForRowAtIndexPath({0, i}));
            // A row that is not a StepTableViewCell counts as empty text, so the list keeps one
            // entry per row.
            shown.push_back(cell ? cell->listLabel()->text() : "");
        }
        return shown;
    }
};

TEST_F(HealthScreensTest, TheMenuShowsTheReadingsAndTheStepScreen) {
    auto menu = openFromLeftMenu<HealthViewController>("health_management");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), core::localized("health_management"));
    ASSERT_EQ(menu->rows().size(), 2u) << "K3 firmware: steps and sleep";
    EXPECT_EQ(row(*menu, 0)->listLabel()->text(), core::localized("watch_step_num") + "3456");
    EXPECT_TRUE(row(*menu, 0)->OnOff()->isOn());
    EXPECT_EQ(row(*menu, 1)->listLabel()->text(), "00:00-08:00|13:00-14:00");
    EXPECT_EQ(HealthState::shared().healthHeartRate, "72") << "the demo's Health 2:72";
    savePicture("health-menu");

    harness.selectRow(*menu->tableView(), {0, 0});
    auto steps = top<StepViewController>();
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->title(), core::localized("watch_step"));
    // 152.1 and 1.901 follow from 3456 steps at 0.044 kcal and 0.00055 km per step: 152.064 and
    // 1.9008, rounded.
    EXPECT_EQ(values(*steps), (std::vector<std::string>{"3456" + core::localized("step_number"),
                                                        "152.1" + core::localized("step_nengliang"),
                                                        "1.901" + core::localized("step_juli")}));
    savePicture("steps");
}

TEST_F(HealthScreensTest, HeartRateReadingsAndTheHeartRateScreen) {
    setFirmware("K3_1895");
    const struct {
        const char* health;
        const char* menuReading;
        const char* screenRate;
    } cases[] = {{"", "0", "0"}, {"3:88", "88", "88"}, {"2", "", "68"}};
    for (const auto& c : cases) {
        setHealth(c.health);
        auto menu = open<HealthViewController>("showHealthManagement");
        // K3_1895 adds the heart-rate row as the third.
        ASSERT_EQ(menu->rows().size(), 3u);
        EXPECT_EQ(row(*menu, 2)->listLabel()->text(),
                  std::string(c.menuReading) + " " + core::localized("watch_heart_mon"))
            << c.health;
        harness.selectRow(*menu->tableView(), {0, 2});
        auto heart = top<heartViewController>();
        ASSERT_TRUE(heart);
        EXPECT_EQ(values(*heart), (std::vector<std::string>{std::string(c.screenRate) + " " +
                                                                core::localized("watch_heart_mon"),
                                                            core::localized("正常")}))
            << c.health;
        // After the 3:88 case, HealthState holds its quality part, 3.
        if (std::string(c.health) == "3:88") {
            EXPECT_EQ(HealthState::shared().healthSleepQuality, "3");
            savePicture("heart-rate");
        }
        // Pops back to the second controller so each case opens a fresh menu.
        navigation->popToViewController(navigation->viewControllers()[1].get(), false);
        harness.settle();
    }
}

TEST_F(HealthScreensTest, OffSendsAtOnceOnAfterOkAndOnlyTheSentColumnIsStored) {
    // An empty SleepCalculate lets the later check show that a step change leaves the sleep column
    // alone.
    setStored("SleepCalculate", "");
    auto menu = open<HealthViewController>("showHealthManagement");
    // Turning a switch off sends at once, with no alert, carrying only its own column.
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(*row(*menu, 0)->OnOff()); }));
    EXPECT_EQ(lastParameters("UpdateDeviceSet"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"loginId", "1001"}, {"deviceId", "2001"}, {"stepCalculate", "0"}}));
    ASSERT_TRUE(waitFor([&] { return settings().StepCalculate == "0"; }));
    EXPECT_EQ(settings().SleepCalculate, "") << "never a switch's unsent state";
    // Turning steps off also clears the step count kept in HealthState.
    EXPECT_EQ(HealthState::shared().healthStepCount, "");

    const std::size_t before = countOf("UpdateDeviceSet");
    harness.tap(*row(*menu, 0)->OnOff());
    // Turning on asks first; the one-second advance shows nothing is sent while the alert is open.
    EXPECT_EQ(harness.requireAlert().message(), core::localized("watch_step_alerview"));
    harness.advance(1);
    EXPECT_EQ(countOf("UpdateDeviceSet"), before) << "nothing before the answer";
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.answerAlert(core::localized("OK")); }));
    EXPECT_EQ(sent("UpdateDeviceSet", "stepCalculate"), "1");
    ASSERT_TRUE(waitFor([&] { return settings().StepCalculate == "1"; }));

    // Sleep monitoring on, with nothing stored: the default periods go with it.
    ASSERT_FALSE(row(*menu, 1)->OnOff()->isOn());
    harness.tap(*row(*menu, 1)->OnOff());
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.answerAlert(core::localized("OK")); }));
    // The sent value is the switch followed by the periods, joined with |.
    EXPECT_EQ(sent("UpdateDeviceSet", "sleepCalculate"), "1|00:00-08:00|13:00-14:00");
    ASSERT_TRUE(waitFor([&] { return settings().SleepCalculate == "1|00:00-08:00|13:00-14:00"; }));
    EXPECT_EQ(settings().StepCalculate, "1");
}

// A switch turned off: its row stays off and shows the reading its detail screen shows, before and
// after the service accepts the change.
TEST_F(HealthScreensTest, ASwitchTurnedOffShowsOnTheMenuWhatItsScreenShows) {
    setFirmware("K3_1895");
    setStored("SleepCalculate", "1|00:00-08:00|13:00-14:00");
    setStored("HrCalculate", "1");
    // Heart-rate text is the rate, a space and the localized unit.
    const std::string unit = " " + core::localized("watch_heart_mon");
    // When off, steps read as zero in each unit and sleep shows the first quality text, while the
    // heart-rate row keeps the 72 from the demo's Health.
    const ReadingCase cases[] = {
        {"steps",
         0,
         core::localized("watch_step_num") + "0",
         {"0" + core::localized("step_number"), "0.0" + core::localized("step_nengliang"),
          "0.000" + core::localized("step_juli")}},
        {"sleep", 1, "00:00-08:00|13:00-14:00", {core::localized("sleep_jieguo1")}},
        {"heart rate", 2, "72" + unit, {"72" + unit, core::localized("正常")}},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = open<HealthViewController>("showHealthManagement");
        ASSERT_EQ(menu->rows().size(), 3u);
        ASSERT_TRUE(row(*menu, c.row)->OnOff()->isOn());
        // A new toast marks the service's reply, so the second pair of checks runs after the
        // change is accepted.
        const std::size_t replies = harness.toasts().size();
        ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(*row(*menu, c.row)->OnOff()); }));
        EXPECT_EQ(row(*menu, c.row)->listLabel()->text(), c.menuReading) << "at once";
        EXPECT_FALSE(row(*menu, c.row)->OnOff()->isOn());
        ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > replies; }));
        EXPECT_EQ(row(*menu, c.row)->listLabel()->text(), c.menuReading) << "once accepted";
        EXPECT_FALSE(row(*menu, c.row)->OnOff()->isOn());

        EXPECT_EQ(readingOfTheScreenOpenedFrom(*menu, c.row), c.screen);
        navigation->popToViewController(navigation->viewControllers()[1].get(), false);
        harness.settle();
    }
}

// A switch turned off and on again: its row, its detail screen and the row once back on the menu all
// show the watch's reading again, one reading throughout.
TEST_F(HealthScreensTest, ASwitchTurnedOffAndOnAgainShowsTheWatchsReadingOnTheMenuAndItsScreen) {
    setStored("SleepCalculate", "1|00:00-08:00|13:00-14:00");
    const ReadingCase cases[] = {
        {"steps",
         0,
         core::localized("watch_step_num") + "3456",
         {"3456" + core::localized("step_number"), "152.1" + core::localized("step_nengliang"),
          "1.901" + core::localized("step_juli")}},
        {"sleep", 1, "00:00-08:00|13:00-14:00", {core::localized("sleep_jieguo2")}},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = open<HealthViewController>("showHealthManagement");
        // The first tap turns the switch off and sends at once; the second turns it back on and
        // waits for the alert.
        ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(*row(*menu, c.row)->OnOff()); }));
        const std::size_t sent = countOf("UpdateDeviceSet");
        harness.tap(*row(*menu, c.row)->OnOff());
        EXPECT_EQ(row(*menu, c.row)->listLabel()->text(), c.menuReading) << "with the switch on";
        ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.answerAlert(core::localized("OK")); }));
        EXPECT_GT(countOf("UpdateDeviceSet"), sent);
        EXPECT_EQ(row(*menu, c.row)->listLabel()->text(), c.menuReading) << "once confirmed";

        EXPECT_EQ(readingOfTheScreenOpenedFrom(*menu, c.row), c.screen);
        navigation->popViewController(false);
        harness.settle();
        ASSERT_EQ(top<HealthViewController>(), menu);
        EXPECT_EQ(row(*menu, c.row)->listLabel()->text(), c.menuReading) << "back on the menu";
        navigation->popToViewController(navigation->viewControllers()[1].get(), false);
        harness.settle();
    }
}

TEST_F(HealthScreensTest, TheConfirmationSendsNothingWhenTheStoredStatesAlreadyMatch) {
    setStored("StepCalculate", "0");
    auto menu = open<HealthViewController>("showHealthManagement");
    // StepCalculate 0 makes the step row open off.
    ASSERT_FALSE(row(*menu, 0)->OnOff()->isOn());
    // The home screen's refresh has stored the watch's own change meanwhile.
    setStored("StepCalculate", "1");
    defaults().set("sleep_set", "1");
    defaults().set("Heartrate_set", "0");
    const std::size_t before = countOf("UpdateDeviceSet");
    // The tap turns steps on and OK confirms, yet with the store already at 1 no request follows
    // within the next second.
    harness.tap(*row(*menu, 0)->OnOff());
    harness.answerAlert(core::localized("OK"));
    harness.advance(1);
    EXPECT_EQ(countOf("UpdateDeviceSet"), before);
}

TEST_F(HealthScreensTest, SavesSleepPeriodsChosenInThePicker) {
    auto menu = open<HealthViewController>("showHealthManagement");
    harness.selectRow(*menu->tableView(), {0, 1});
    auto sleep = top<SleepViewController>();
    ASSERT_TRUE(sleep);
    const char* shown[] = {"00:00", "08:00", "13:00", "14:00"};
    // The four buttons show the start and end of the two default periods, in tag order.
    for (int tag = 1; tag <= 4; ++tag)
        EXPECT_EQ(sleep->timeButton(tag)->currentTitle(), shown[tag - 1]);
    EXPECT_EQ(sleep->jieguo2Label()->text(), core::localized("sleep_jieguo2")) << "the demo's quality 2";

    harness.tap(*sleep->timeButton(1));
    ASSERT_FALSE(sleep->bgView()->isHidden());
    // While the picker is open it covers the quality area, whose label stays hidden until OK.
    EXPECT_TRUE(sleep->jieguo2Label()->isHidden());
    harness.pickRow(*sleep->pickView(), 21, 0);
    harness.pickRow(*sleep->pickView(), 30, 1);
    savePicture("sleep-picker");
    harness.tap(core::localized("OK"));
    EXPECT_EQ(sleep->timeButton(1)->currentTitle(), "21:30");
    EXPECT_TRUE(sleep->bgView()->isHidden());
    EXPECT_EQ(HealthState::shared().sleepTime1, "00:00") << "only the button until the save";
    // The quality area is back, its icon and text readable on the white screen.
    savePicture("sleep-quality");
    const auto shot = ui::render::Screenshot::image(*harness.window());
    // Both checks read the window's screenshot: the icon must meet the large-text contrast level
    // and the label the body-text level.
    EXPECT_GE(ui::render::contrastInWindowPicture(*shot, *sleep->imageView()), gfx::kLargeTextContrast);
    EXPECT_GE(ui::render::contrastInWindowPicture(*shot, *sleep->jieguo2Label()), gfx::kBodyTextContrast);

    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(core::localized("save")); }));
    // Only the first period's start changed, so 21:30 replaces 00:00 and the rest is sent
    // unchanged after the switch value 1.
    EXPECT_EQ(
        lastParameters("UpdateDeviceSet"),
        (std::vector<std::pair<std::string, std::string>>{
            {"loginId", "1001"}, {"deviceId", "2001"}, {"sleepCalculate", "1|21:30-08:00|13:00-14:00"}}));
    ASSERT_TRUE(waitFor([&] { return settings().SleepCalculate == "1|21:30-08:00|13:00-14:00"; }));
    EXPECT_EQ(harness.lastToast(), core::localized("edit_suc"));
    // A successful sleep save returns to the menu and updates the shared sleepTime1.
    EXPECT_EQ(top<HealthViewController>(), menu);
    EXPECT_EQ(HealthState::shared().sleepTime1, "21:30");
}

// The parent makes another watch current while the save is on its way: the periods are stored for
// the watch the request was sent for, and the other watch keeps its own.
TEST_F(HealthScreensTest, ASleepSaveIsStoredForTheWatchItWasSentForWhicheverIsCurrentWhenItLands) {
    constexpr const char* kOther = "860000000000002";
    // Read before anything runs, to show afterwards that the save left the other watch's periods
    // alone.
    const auto otherBefore = store().isSelectDeviceSetTable(std::string(kOther)).at(0).SleepCalculate;
    auto menu = open<HealthViewController>("showHealthManagement");
    harness.selectRow(*menu->tableView(), {0, 1});
    auto sleep = top<SleepViewController>();
    ASSERT_TRUE(sleep);
    harness.tap(*sleep->timeButton(1));
    harness.pickRow(*sleep->pickView(), 21, 0);
    harness.pickRow(*sleep->pickView(), 30, 1);
    harness.tap(core::localized("OK"));
    // A three-second delay holds the reply while the current watch changes.
    service.setFaults("UpdateDeviceSet", simulator::FaultMode{.delay = std::chrono::seconds(3)});
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(core::localized("save")); }));
    EXPECT_EQ(sent("UpdateDeviceSet", "deviceId"), "2001");

    // binnumber names the current watch, and it changes here while the request is still waiting.
    defaults().set("binnumber", kOther);
    // Four seconds passes the three-second delay, so the reply lands after the switch.
    harness.advance(4);
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("edit_suc"); }));
    EXPECT_EQ(settings().SleepCalculate, "1|21:30-08:00|13:00-14:00");
    EXPECT_EQ(store().isSelectDeviceSetTable(std::string(kOther)).at(0).SleepCalculate, otherBefore);
}

TEST_F(HealthScreensTest, WithoutACurrentWatchOrWithMalformedTimesNothingIsSent) {
    // An empty binnumber leaves no current watch, and the menu falls back to the default
    // firmware's two rows.
    defaults().set("binnumber", "");
    auto menu = open<HealthViewController>("showHealthManagement");
    ASSERT_EQ(menu->rows().size(), 2u) << "the default firmware";
    const std::size_t before = countOf("UpdateDeviceSet");
    harness.tap(*row(*menu, 0)->OnOff());
    harness.answerAlert(core::localized("OK"));
    // ab:cd is not a time, and 99:99 lies past the wheel's range.
    HealthState::shared().sleepPeriods = "ab:cd-99:99|13:00-14:00";
    harness.selectRow(*menu->tableView(), {0, 1});
    auto sleep = top<SleepViewController>();
    ASSERT_TRUE(sleep);
    harness.tap(*sleep->timeButton(2));
    // Opening the end of that period clamps 99:99 to rows 23 and 59.
    EXPECT_EQ(sleep->pickView()->selectedRowInComponent(0), 23) << "clamped into the wheel";
    EXPECT_EQ(sleep->pickView()->selectedRowInComponent(1), 59);
    harness.tap(core::localized("cancel"));
    harness.tap(core::localized("save"));
    harness.advance(1);
    EXPECT_EQ(countOf("UpdateDeviceSet"), before);
    // Nothing is sent, yet the periods are rewritten: ab:cd becomes 00:00 and 99:99 becomes 23:59.
    EXPECT_EQ(HealthState::shared().sleepPeriods, "00:00-23:59|13:00-14:00");
}

TEST_F(HealthScreensTest, RefusedChangesToastAndKeepTheStoreAndASignInThatEndedLeaves) {
    auto menu = open<HealthViewController>("showHealthManagement");
    // Code 2 on a switch change gives two toasts in order, save_fail then edit_fail, and the step
    // column keeps 1.
    service.setResultText("UpdateDeviceSet", R"({"Code": 2, "Message": "edit_fail"})");
    const std::size_t before = harness.toasts().size();
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(*row(*menu, 0)->OnOff()); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() >= before + 2; }));
    EXPECT_EQ(harness.toasts()[before], core::localized("save_fail"));
    EXPECT_EQ(harness.toasts()[before + 1], core::localized("edit_fail"));
    EXPECT_EQ(settings().StepCalculate, "1");

    harness.selectRow(*menu->tableView(), {0, 1});
    auto sleep = top<SleepViewController>();
    // On the sleep screen, a Code 3 shows edit_fail rather than the service's Message, and the
    // screen stays.
    service.setResultText("UpdateDeviceSet", R"({"Code": 3, "Message": "not shown"})");
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(core::localized("save")); }));
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("edit_fail"); }));
    EXPECT_EQ(top<SleepViewController>(), sleep) << "the screen stays to save again";

    // Code 0 shows abnormal_login and unwinds the navigation stack to a single controller.
    service.setResultText("UpdateDeviceSet", R"({"Code": 0, "Message": ""})");
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(core::localized("save")); }));
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("abnormal_login"); }));
    harness.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "back to the sign-in screen";
}

// An ended sign-in leaves the menu with the service's Message alone: not the convention's text.
TEST_F(HealthScreensTest, CodeZeroOnTheMenuLeavesWithTheServicesMessageOnly) {
    auto menu = open<HealthViewController>("showHealthManagement");
    service.setResultText("UpdateDeviceSet", R"({"Code": 0, "Message": "Signed in on another phone"})");
    // The count taken here lets the test show that exactly one toast followed the reply.
    const std::size_t before = harness.toasts().size();
    ASSERT_TRUE(waitForAction("UpdateDeviceSet", [&] { harness.tap(*row(*menu, 0)->OnOff()); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > before; }));
    harness.settle();
    EXPECT_EQ(harness.toasts().size(), before + 1);
    EXPECT_EQ(harness.toasts().back(), "Signed in on another phone");
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "back to the sign-in screen";
    // Leaving for sign-in does not touch kLily's step column, which stays at 1.
    EXPECT_EQ(settings().StepCalculate, "1");
}

} // namespace
