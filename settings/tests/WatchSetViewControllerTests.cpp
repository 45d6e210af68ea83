/*
 * Exercises WatchSetViewController against the simulated service for three watches: the demo
 * account's plain watch, a K4 watch and an LED-firmware watch. The tests check several things:
 * each watch gets its rows, and each row opens its sub-screen, raises its confirmation or only
 * holds a switch. They also check that rows render whole in three languages, what a save sends and
 * stores, how each reply is shown, and that a watch without records sends nothing. The fixture
 * finds switches by tag rather than by position, so one tag list works for any layout. A save only
 * becomes possible once some switch differs from the stored state.
 */
#include "account/LoginViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/PictureCheck.h"
#include "settings/FlowersRewardViewController.h"
#include "settings/GotoSchoolViewController.h"
#include "settings/LightTimeViewController.h"
#include "settings/OpenAndCloseViewController.h"
#include "settings/OperateModeViewController.h"
#include "settings/SoundAndVibrationViewController.h"
#include "settings/WatchSetAlarmViewController.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "settings/WatchSetViewController.h"
#include "settings/tests/SettingsScreenTest.h"
#include "shell/SideslipViewController.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"
#include "widgets/testing/DesignExemptions.h"

#include <typeinfo>

namespace {

using Kind = WatchSetRow::Kind;

constexpr const char* kLily = "860000000000001"; // 2001: gyro, plain firmware
constexpr const char* kAmy = "860000000000006";  // 2006: K4 with the gyro flag
constexpr const char* kBen = "860000000000007";  // 2007: LED firmware, no gyro

class WatchSetViewControllerTest : public SettingsScreenTest {
protected:
    // The watch is selected before the screen opens, so the rows follow that watch.
    std::shared_ptr<WatchSetViewController> openFor(const char* account, const char* bindNumber) {
        signInAs(account);
        selectWatch(bindNumber);
        return openSettings();
    }

    // The save with the switches of the tags turned over.
    void turnOver(WatchSetViewController& screen, std::initializer_list<int> tags) {
        // Only sections 0 and 1 hold switches. A tag missing from this watch's layout is passed
        // over without a tap.
        for (const int tag : tags) {
            for (int section = 0; section < 2; ++section) {
                for (int row = 0; row < screen.tableView()->numberOfRowsInSection(section); ++row) {
                    if (screen.rows()[section][row].switchTag == tag)
                        tapSwitchOf(*screen.tableView(), section, row);
                }
            }
        }
    }
};

TEST_F(WatchSetViewControllerTest, EachWatchGetsItsRowsAndEachRowDoesWhatItShows) {
    struct Watch {
        const char* account;
        const char* bindNumber;
        std::vector<int> rows;
        const char* note;
        const char* powerTitle;
    };
    // The row counts per section follow the layout. For example, the K4 watch has four talk rows,
    // four remote rows, one display row and four more rows.
    const Watch watches[] = {
        {kDemoAccount, kLily, {5, 6, 2, 5}, "watch_setting_PS", "time_turn_watch"},
        {kDeviceAccount, kAmy, {4, 4, 1, 4}, "watch_setting_PS_k4", "time_turn_watch_k4"},
        {kDeviceAccount, kBen, {5, 5, 2, 4}, "watch_setting_PS", "time_turn_watch"},
    };
    // Row kinds that push a sub-screen titled with the row's own title. Rows of other kinds must
    // leave the settings screen on top.
    const std::map<Kind, const std::type_info*> opens{
        {Kind::LightTime, &typeid(LightTimeViewController)},
        {Kind::Sound, &typeid(SoundAndVibrationViewController)},
        {Kind::Alarms, &typeid(WatchSetAlarmViewController)},
        {Kind::Flowers, &typeid(FlowersRewardViewController)},
        {Kind::Mode, &typeid(OperateModeViewController)},
    };
    const std::map<ServiceActions::DeviceCommand, const char*> confirmations{
        {ServiceActions::DeviceCommand::Monitor, "sure_remote_monitoring"},
        {ServiceActions::DeviceCommand::PowerOff, "sure_remote_shutdown"},
        {ServiceActions::DeviceCommand::DeviceReset, "sure_remote_restart"},
        {ServiceActions::DeviceCommand::DeviceRecovery, "sure_remote_restore"},
    };
    // Each watch starts from a clean stack.
    for (const Watch& watch : watches) {
        SCOPED_TRACE(watch.bindNumber);
        // The stack is popped to the sign-in screen at its root, so the next account can sign in.
        if (navigation->viewControllers().size() > 1)
            navigation->popToRootViewController(false);
        harness.settle();
        const auto screen = openFor(watch.account, watch.bindNumber);
        ASSERT_NE(screen, nullptr);
        ui::TableView& table = *screen->tableView();
        ASSERT_EQ(table.numberOfSections(), 4);
        for (int section = 0; section < 4; ++section)
            EXPECT_EQ(table.numberOfRowsInSection(section), watch.rows[section]) << section;
        EXPECT_EQ(screen->list_Label()->text(), core::localized(watch.note));

        for (int section = 0; section < 4; ++section) {
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
                const WatchSetRow& shown = screen->rows()[section][row];
                SCOPED_TRACE(shown.titleKey);
                const auto cell = cellAt(table, section, row);
                ASSERT_NE(cell, nullptr);
                // The cell must show its localized title.
                EXPECT_NE(harness.findText(core::localized(shown.titleKey), cell.get()), nullptr);
                if (shown.switchTag) {
                    EXPECT_EQ(harness.find<ui::Switch>(cell.get())->tag(), shown.switchTag);
                }
                // These two kinds open from the cell's button. The power schedule's title differs
                // for the K4 watch.
                if (shown.kind == Kind::ClassTimes || shown.kind == Kind::PowerSchedule) {
                    harness.tap(*std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(cell)->buuton());
                    harness.settle();
                    const auto opened = navigation->topViewController();
                    if (shown.kind == Kind::ClassTimes) {
                        EXPECT_NE(std::dynamic_pointer_cast<GotoSchoolViewController>(opened), nullptr);
                        EXPECT_EQ(opened->title(), core::localized("schooltime"));
                    } else {
                        EXPECT_NE(std::dynamic_pointer_cast<OpenAndCloseViewController>(opened), nullptr);
                        EXPECT_EQ(opened->title(), core::localized(watch.powerTitle));
                    }
                    navigation->popViewController(false);
                    harness.settle();
                    continue;
                }
                harness.selectRow(table, {section, row});
                harness.settle();
                if (shown.kind == Kind::Command) {
                    ui::AlertView& alert = harness.requireAlert();
                    EXPECT_EQ(alert.message(), core::localized(confirmations.at(shown.command)));
                    // Answer 0 cancels, so no command goes out, as checked after the loop.
                    harness.answerAlert(0);
                    continue;
                }
                // Rows that are not commands never raise an alert.
                EXPECT_EQ(harness.alert(), nullptr);
                const auto opened = navigation->topViewController();
                if (const auto found = opens.find(shown.kind); found != opens.end()) {
                    EXPECT_EQ(typeid(*opened), *found->second);
                    EXPECT_EQ(opened->title(), core::localized(shown.titleKey));
                    navigation->popViewController(false);
                    harness.settle();
                } else {
                    EXPECT_EQ(opened, screen) << "a switch row opens nothing";
                }
            }
        }
        EXPECT_EQ(lastRequest("SendDeviceCommand"), std::nullopt) << "every confirmation was cancelled";
        // Scrolled back to the top so that the pictures start at the first row.
        table.setContentOffset({0, 0});
        harness.settle();
        if (watch.bindNumber == std::string(kLily))
            savePicture("settings_plain_watch");
        if (watch.bindNumber == std::string(kAmy))
            savePicture("settings_k4_watch");
    }
}

TEST_F(WatchSetViewControllerTest, EveryRowIsShownWholeInEachLanguage) {
    signInAs(kDemoAccount);
    // The screen is reopened in each language so that its rows are laid out in that language.
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(language);
        core::Localization::setLanguage(language);
        selectWatch(kLily);
        const auto screen = openSettings();
        ASSERT_NE(screen, nullptr);
        ui::TableView& table = *screen->tableView();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
                cellAt(table, section, row);
                // The whole window is checked after each row scrolls into view, so every row is
                // covered.
                for (const auto& finding : ui::render::checkPicture(*harness.window(), designExemptions()))
                    ADD_FAILURE() << "row " << section << "." << row << ": " << ui::render::describe(finding);
            }
        }
        // Popping back to the container lets openSettings find it for the next language.
        navigation->popViewController(false);
        harness.settle();
    }
}

TEST_F(WatchSetViewControllerTest, TheSaveSendsTheTenParametersWithTheSosSwitchInverted) {
    const auto screen = openFor(kDemoAccount, kLily);
    ASSERT_NE(screen, nullptr);
    // Nothing differs from the stored state yet.
    EXPECT_FALSE(screen->saveBtn()->isEnabled());
    // Turning over tags 2, 3, 4 and 5 gives the setInfo checked below.
    turnOver(*screen, {2, 3, 4, 5});
    ASSERT_TRUE(screen->saveBtn()->isEnabled());
    sendAndSettle([&] { harness.tap(*screen->saveBtn()); });

    const auto sent = lastRequest("UpdateDeviceSet");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->keys(), (std::vector<std::string>{"loginId", "deviceId", "setInfo", "brightScreen",
                                                      "locationMode", "locationTime", "flowerNumber",
                                                      "sosMsgswitch", "language", "timeZone"}));
    EXPECT_EQ(sent->value("deviceId"), "2001");
    EXPECT_EQ(sent->value("setInfo"), "1-1-1-1-0-0-0-1-1-1-1-1");
    EXPECT_EQ(sent->value("brightScreen"), "10");
    EXPECT_EQ(sent->value("sosMsgswitch"), "0") << "the stored SOS switch is on";
    EXPECT_EQ(sent->value("language"), "");

    EXPECT_NE(top<SideslipViewController>(), nullptr) << "a successful save closes the screen";
    EXPECT_EQ(harness.toasts().back(), core::localized("save_suc"));
    const DeviceSetModel stored = storedSettings();
    // The turned-over switches are stored locally as "1". The SOS column keeps its "1" while "0"
    // was sent.
    EXPECT_EQ(stored.ClassDisable, "1");
    EXPECT_EQ(stored.BodyFeelingAnswer, "1");
    EXPECT_EQ(stored.SosMsgswitch, "1");
    EXPECT_EQ(serviceSettings("2001")["SetInfo"], "1-1-1-1-0-0-0-1-1-1-1-1");
    EXPECT_EQ(serviceSettings("2001")["SosMsgswitch"], "1");

    // The SOS switch turned off: "1" goes out, the state "0" is stored and reported.
    const auto again = openSettings();
    ASSERT_NE(again, nullptr);
    // Tag 9 is the SOS switch at section 0, row 4.
    turnOver(*again, {9});
    EXPECT_FALSE(switchOf(*again->tableView(), 0, 4).isOn());
    sendAndSettle([&] { harness.tap(*again->saveBtn()); });
    EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("sosMsgswitch"), "1");
    EXPECT_EQ(storedSettings().SosMsgswitch, "0");
    EXPECT_EQ(serviceSettings("2001")["SosMsgswitch"], "0");
}

TEST_F(WatchSetViewControllerTest, ASwitchTurnedOnAndOffAgainLeavesNothingToSave) {
    const auto screen = openFor(kDemoAccount, kLily);
    ASSERT_NE(screen, nullptr);
    // Tag 7 is the refused-stranger switch.
    turnOver(*screen, {7});
    EXPECT_TRUE(screen->saveBtn()->isEnabled());
    turnOver(*screen, {7});
    EXPECT_FALSE(screen->saveBtn()->isEnabled());
    // Called directly, bypassing the disabled button. Nothing goes out and no toast shows.
    screen->saveButton();
    harness.settle();
    EXPECT_EQ(countOf("UpdateDeviceSet"), 0u);
    EXPECT_TRUE(harness.toasts().empty());
}

// One table of cases covers replies to a save and to a command. It checks the toasts, in order,
// and whether the switch was stored. It also checks where the app ends up: the same screen, the
// container after a successful save, or the sign-in screen when the service ends the session (Code
// 0).
TEST_F(WatchSetViewControllerTest, OneReplyTableForTheSaveAndTheCommands) {
    struct Case {
        bool save;
        const char* result;
        std::vector<std::string> toasts;
        bool stored;
        enum { Stays, Closes, SignIn } after;
    };
    const auto text = [](const char* key) { return core::localized(key); };
    const Case cases[] = {
        {true,
         R"({"Code":1,"Message":"edit_suc"})",
         {text("save_suc"), text("edit_suc")},
         true,
         Case::Closes},
        {true, R"({"Code":0,"Message":"abnormal_login"})", {text("abnormal_login")}, false, Case::SignIn},
        {true,
         R"({"Code":2,"Message":"edit_fail"})",
         {text("save_fail"), text("edit_fail")},
         false,
         Case::Stays},
        {false, R"({"Code":1,"Message":"Sent"})", {"Sent"}, false, Case::Stays},
        {false, R"({"Code":0,"Message":"abnormal_login"})", {text("abnormal_login")}, false, Case::SignIn},
        {false, R"({"Code":2,"Message":"offline"})", {text("save_fail"), "offline"}, false, Case::Stays},
        // An ended sign-in shows the service's Message alone, never the convention's own text.
        {true, R"({"Code":0,"Message":"Signed in on another phone"})", {"Signed in on another phone"}, false,
         Case::SignIn},
        {false, R"({"Code":0,"Message":"Signed in on another phone"})", {"Signed in on another phone"}, false,
         Case::SignIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.save ? "save " : "command ") + c.result);
        // A case that ended at sign-in, or a bare stack, needs a fresh sign-in. Otherwise the
        // container is still on top.
        if (navigation->viewControllers().size() == 1 || !top<SideslipViewController>()) {
            navigation->popToRootViewController(false);
            harness.settle();
            signInAs(kDemoAccount);
        }
        selectWatch(kLily);
        // Reset each time so that the tag 7 flip is a change, and the stored column shows whether
        // the save was kept.
        storeSetting("RefusedStrangerCalls", "0");
        const auto screen = openSettings();
        ASSERT_NE(screen, nullptr);
        // Sets the body the service answers with for that request name.
        service.setResultText(c.save ? "UpdateDeviceSet" : "SendDeviceCommand", c.result);
        const std::size_t before = harness.toasts().size();
        if (c.save) {
            turnOver(*screen, {7});
            sendAndSettle([&] { harness.tap(*screen->saveBtn()); });
        } else {
            harness.selectRow(*screen->tableView(), {3, 3});
            harness.settle();
            // Answer 1 confirms, which sends the command.
            sendAndSettle([&] { harness.answerAlert(1); });
            EXPECT_EQ(lastRequest("SendDeviceCommand")->value("commandType"), "DeviceReset");
        }
        EXPECT_EQ(toastsSince(before), c.toasts);
        EXPECT_EQ(storedSettings().RefusedStrangerCalls, c.stored ? "1" : "0");
        switch (c.after) {
        case Case::Stays:
            EXPECT_EQ(navigation->topViewController(), screen);
            // A failed save leaves the button enabled. A command case does not touch it.
            EXPECT_TRUE(screen->saveBtn()->isEnabled() || !c.save);
            // Popped so the next case starts from the container.
            navigation->popViewController(false);
            break;
        case Case::Closes:
            EXPECT_NE(top<SideslipViewController>(), nullptr);
            break;
        case Case::SignIn:
            EXPECT_NE(top<LoginViewController>(), nullptr);
            break;
        }
        harness.settle();
    }
}

// The service words what it did with a command; the screen shows that text and stays.
TEST_F(WatchSetViewControllerTest, ACommandShowsTheServicesWordsForIt) {
    const auto screen = openFor(kDemoAccount, kLily);
    ASSERT_NE(screen, nullptr);
    const std::size_t before = harness.toasts().size();
    // Section 1, row 5 is remote_shutdown, whose command is PowerOff.
    harness.selectRow(*screen->tableView(), {1, 5});
    EXPECT_EQ(harness.requireAlert().message(), core::localized("sure_remote_shutdown"));
    // No result text is set, so the toast carries the service's own Message for this command.
    sendAndSettle([&] { harness.answerAlert(1); });
    EXPECT_EQ(lastRequest("SendDeviceCommand")->value("commandType"), "PowerOff");
    EXPECT_EQ(toastsSince(before), std::vector<std::string>{"The command was sent to the watch"});
    EXPECT_EQ(top<WatchSetViewController>(), screen);
}

// A save without a reply to read (an empty result, a failed request) leaves the button disabled, so
// that a second save cannot go out before the next appearance or switch change recomputes it.
TEST_F(WatchSetViewControllerTest, ASaveWithoutAReplyLeavesTheButtonDisabled) {
    const auto screen = openFor(kDemoAccount, kLily);
    ASSERT_NE(screen, nullptr);
    const struct {
        const char* name;
        std::optional<std::string> result;
        simulator::FaultMode fault;
        double wait;
    } cases[] = {
        {"an empty result", std::nullopt, {.emptyResult = true}, 0},
        {"text that is no JSON", "not json", {}, 0},
        {"the connection closed", std::nullopt, {.closeWithoutReply = true}, 0},
        {"no answer within the time-out", std::nullopt, {.stall = true}, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the fault and the body are set in every case, replacing the previous case's.
        service.setFaults("UpdateDeviceSet", c.fault);
        service.setResultText("UpdateDeviceSet", c.result);
        // Each case starts from the stored state, so this flip is what enables the save.
        turnOver(*screen, {7});
        ASSERT_TRUE(screen->saveBtn()->isEnabled());
        const std::size_t toasts = harness.toasts().size();
        ASSERT_TRUE(waitForRequests(1, [&] { harness.tap(*screen->saveBtn()); }));
        // A stalled request never ends: its time-out, in virtual time, is what the screen hears.
        if (c.wait > 0)
            harness.advance(c.wait);
        else
            ASSERT_TRUE(waitForEveryReply());
        harness.settle();
        EXPECT_FALSE(screen->saveBtn()->isEnabled());
        EXPECT_EQ(harness.toasts().size(), toasts) << "nothing is shown";
        EXPECT_EQ(top<WatchSetViewController>(), screen);
        // The failed save stored nothing.
        EXPECT_EQ(storedSettings().RefusedStrangerCalls, "0");
        // Flipping back returns to the stored state for the next case.
        turnOver(*screen, {7});
        EXPECT_FALSE(screen->saveBtn()->isEnabled()) << "back to the stored state";
    }
}

// Values the watch never had stored go out empty with a save and the service keeps its own; the
// save succeeds. A K4 watch has no flower row on which its empty count could be set.
TEST_F(WatchSetViewControllerTest, AWatchWithUnsetValuesSaves) {
    const struct {
        const char* account;
        const char* bindNumber;
        const char* deviceId;
        std::vector<const char*> unset;
        bool flowerRow;
    } cases[] = {
        {kDeviceAccount, kAmy, "2006", {"flowerNumber"}, false},
        {kDemoAccount, kLily, "2001", {"BrightScreen", "locationMode", "locationTime", "flowerNumber"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bindNumber);
        navigation->popToRootViewController(false);
        harness.settle();
        signInAs(c.account);
        selectWatch(c.bindNumber);
        for (const char* column : c.unset)
            storeSetting(column, "");
        // Taken before the save to show afterward which service values changed.
        const nlohmann::json before = serviceSettings(c.deviceId);
        const auto screen = openSettings();
        ASSERT_NE(screen, nullptr);
        bool flowerRow = false;
        // Searches every row, because the flower row's place differs between layouts.
        for (const auto& section : screen->rows())
            for (const auto& row : section)
                flowerRow = flowerRow || row.kind == Kind::Flowers;
        EXPECT_EQ(flowerRow, c.flowerRow);
        turnOver(*screen, {7});
        sendAndSettle([&] { harness.tap(*screen->saveBtn()); });
        // The empty flower count goes out as sent, in both cases.
        EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("flowerNumber"), "");
        EXPECT_EQ(harness.toasts().back(), core::localized("save_suc"));
        EXPECT_NE(top<SideslipViewController>(), nullptr) << "the accepted save closes the screen";
        EXPECT_EQ(storedSettings().RefusedStrangerCalls, "1");
        const nlohmann::json after = serviceSettings(c.deviceId);
        EXPECT_EQ(after["FlowerNumber"], before["FlowerNumber"]) << "the service keeps its count";
        EXPECT_EQ(after["BrightScreen"], before["BrightScreen"]);
        EXPECT_NE(after["SetInfo"], before["SetInfo"]) << "and takes the switch";
    }
}

// With the watch's settings and favourite rows deleted, the screen opens through the
// "showWatchSet" notification. Then every switch, save, command and sub-screen save is tried, and
// the request count must not change.
TEST_F(WatchSetViewControllerTest, AWatchWithoutRecordsShowsDefaultsAndSendsNothing) {
    signInAs(kDemoAccount);
    selectWatch(kLily);
    DataManager& manager = DataManager::shareInstance();
    manager.deleDeviceSetItem(std::string(kLily));
    manager.removeFavourite(std::string(kLily));
    core::NotificationCenter::shared().post("showWatchSet");
    harness.settle();
    const auto screen = top<WatchSetViewController>();
    ASSERT_NE(screen, nullptr);
    // Five remote rows, as in the empty-identifier layout.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 5) << "the default identifiers";
    EXPECT_FALSE(switchOf(*screen->tableView(), 0, 0).isOn());
    // Counted now, so every attempt below must leave the total unchanged.
    const std::size_t requests = countOf("UpdateDeviceSet") + countOf("SendDeviceCommand");
    tapSwitchOf(*screen->tableView(), 0, 0);
    // Even a flipped switch does not enable the save without a record.
    EXPECT_FALSE(screen->saveBtn()->isEnabled());
    screen->saveButton();
    // Section 1, row 3 of this layout is remote_monitoring. Answer 1 confirms it, yet nothing is
    // sent.
    harness.selectRow(*screen->tableView(), {1, 3});
    harness.answerAlert(1);
    harness.settle();

    // Each sub-screen opens on the defaults and sends nothing either.
    const auto sendFrom = [&](const std::shared_ptr<ui::ViewController>& sub,
                              const std::function<void()>& save) {
        navigation->pushViewController(sub, false);
        harness.settle();
        save();
        harness.settle();
        navigation->popViewController(false);
        harness.settle();
    };
    // Sub-screens are built and pushed directly, and their save actions are called without any
    // change.
    auto power = made<OpenAndCloseViewController>();
    sendFrom(power, [&] { power->saveBtn(); });
    auto classTimes = made<GotoSchoolViewController>();
    sendFrom(classTimes, [&] {
        EXPECT_EQ(classTimes->timeButton(1)->currentTitle(), "00:00");
        classTimes->saveBtn();
    });
    auto alarms = made<WatchSetAlarmViewController>();
    sendFrom(alarms, [&] {
        EXPECT_NE(harness.findText("00:00"), nullptr);
        alarms->saveButton();
    });
    auto flowers = made<FlowersRewardViewController>();
    // The flower screen falls back to a count of "0".
    sendFrom(flowers, [&] { EXPECT_EQ(defaults().string("Flower_Num"), "0"); });
    sendFrom(made<SoundAndVibrationViewController>(), [] {});
    // None of the attempts above sent a request.
    EXPECT_EQ(countOf("UpdateDeviceSet") + countOf("SendDeviceCommand"), requests);
}

} // namespace
