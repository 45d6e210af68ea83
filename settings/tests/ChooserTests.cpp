/*
 * Screen tests of the settings choosers for operating mode, screen-light time and flower reward,
 * and of the sound screen. A pick writes its value into the defaults, shows in the settings
 * screen's row and enables the save. The save then sends those values in UpdateDeviceSet and
 * writes them to the local and service records. Coming back from a chooser also resets unsaved
 * switch changes on the settings screen.
 */
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "settings/FlowersRewardViewController.h"
#include "settings/LightTimeTableViewCell.h"
#include "settings/LightTimeViewController.h"
#include "settings/OperateModeViewController.h"
#include "settings/SoundAndVibrationViewController.h"
#include "settings/WatchSetThreeTableViewCell.h"
#include "settings/WatchSetViewController.h"
#include "settings/tests/SettingsScreenTest.h"

namespace {

constexpr const char* kLily = "860000000000001";
constexpr const char* kAmy = "860000000000006";

class ChooserTest : public SettingsScreenTest {
protected:
    // Signs in, chooses the watch and opens the settings screen, using the demo account and kLily
    // unless told otherwise.
    std::shared_ptr<WatchSetViewController> open(const char* account = kDemoAccount,
                                                 const char* bindNumber = kLily) {
        signInAs(account);
        selectWatch(bindNumber);
        return openSettings();
    }

    // Opens the settings row with the title and answers the screen it pushed.
    template <typename Screen>
    std::shared_ptr<Screen> openRow(WatchSetViewController& settings, const char* titleKey) {
        // Scans the settings screen's four sections for the row whose titleKey matches, selects it
        // and answers the screen on top; answers null when no row has the key.
        for (int section = 0; section < 4; ++section) {
            for (int row = 0; row < static_cast<int>(settings.rows()[section].size()); ++row) {
                if (settings.rows()[section][row].titleKey == titleKey) {
                    harness.selectRow(*settings.tableView(), {section, row});
                    harness.settle();
                    return top<Screen>();
                }
            }
        }
        return nullptr;
    }

    // Reads the row's value text from its second label; empty when no row has the key or the row
    // is not a WatchSetThreeTableViewCell.
    std::string valueOf(WatchSetViewController& settings, const char* titleKey) {
        for (int section = 0; section < 4; ++section) {
            for (int row = 0; row < static_cast<int>(settings.rows()[section].size()); ++row) {
                if (settings.rows()[section][row].titleKey == titleKey) {
                    auto cell = std::dynamic_pointer_cast<WatchSetThreeTableViewCell>(
                        cellAt(*settings.tableView(), section, row));
                    return cell ? cell->secondLabel()->text() : "";
                }
            }
        }
        return "";
    }

    // A chooser row counts as marked when its gouImage is shown; any other kind of cell is
    // unmarked.
    static bool marked(ui::TableView& table, int row) {
        auto cell = std::dynamic_pointer_cast<LightTimeTableViewCell>(table.cellForRowAtIndexPath({0, row}));
        return cell && !cell->gouImage()->isHidden();
    }

    void back() {
        // Leaves the screen by tapping the back_normal image, as a person does, rather than
        // popping the stack.
        harness.tap(*harness.findImage("back_normal"));
        harness.settle();
    }
};

TEST_F(ChooserTest, APickShowsOnTheSettingsScreenAndEnablesTheSave) {
    const auto settings = open();
    ASSERT_NE(settings, nullptr);

    const auto mode = openRow<OperateModeViewController>(*settings, "operating_mode");
    ASSERT_NE(mode, nullptr);
    ui::TableView& modes = *mode->tableVIew();
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(marked(modes, row)) << "no row is marked when the list opens";
    harness.settle();
    savePicture("chooser_mode");
    // Row 1 of the mode list writes Dingwei_Mode 1 and Dingwei_Time 3, and the settings row then
    // reads operating_mode_follow.
    harness.selectRow(modes, {0, 1});
    EXPECT_TRUE(marked(modes, 1));
    harness.settle();
    EXPECT_EQ(defaults().string("Dingwei_Mode"), "1");
    EXPECT_EQ(defaults().string("Dingwei_Time"), "3");
    ASSERT_EQ(top<WatchSetViewController>(), settings);
    EXPECT_EQ(valueOf(*settings, "operating_mode"), core::localized("operating_mode_follow"));
    EXPECT_TRUE(settings->saveBtn()->isEnabled());

    const auto light = openRow<LightTimeViewController>(*settings, "bright_time");
    ASSERT_NE(light, nullptr);
    harness.settle();
    savePicture("chooser_light_time");
    // Row 5 of the light list writes 60 into lightTime, and the settings row reads 60 followed by
    // the localized second.
    harness.selectRow(*light->tableVIew(), {0, 5});
    harness.settle();
    EXPECT_EQ(defaults().string("lightTime"), "60");
    EXPECT_EQ(valueOf(*settings, "bright_time"), "60" + core::localized("second"));

    const auto flowers = openRow<FlowersRewardViewController>(*settings, "red_flowers_reward");
    ASSERT_NE(flowers, nullptr);
    harness.settle();
    savePicture("chooser_flowers");
    // Row 0 of the flower list is 0 flowers.
    harness.selectRow(*flowers->tableVIew(), {0, 0});
    harness.settle();
    EXPECT_EQ(valueOf(*settings, "red_flowers_reward"), "0" + core::localized("red_flowers_num"));

    sendAndSettle([&] { harness.tap(*settings->saveBtn()); });
    const auto sent = lastRequest("UpdateDeviceSet");
    ASSERT_TRUE(sent);
    // The three picks go out under the request's own keys: Dingwei_Mode as locationMode,
    // Dingwei_Time as locationTime and lightTime as brightScreen.
    EXPECT_EQ(sent->value("locationMode"), "1");
    EXPECT_EQ(sent->value("locationTime"), "3");
    EXPECT_EQ(sent->value("brightScreen"), "60");
    EXPECT_EQ(sent->value("flowerNumber"), "0");
    // The accepted save reaches the local record's BrightScreen and the service record of device
    // 2001.
    EXPECT_EQ(storedSettings().BrightScreen, "60");
    EXPECT_EQ(serviceSettings("2001")["LocationTime"], "3");
}

TEST_F(ChooserTest, OpeningAChooserAndLeavingItSetsItBackAndResetsTheSwitches) {
    const auto settings = open();
    ASSERT_NE(settings, nullptr);
    const auto light = openRow<LightTimeViewController>(*settings, "bright_time");
    harness.selectRow(*light->tableVIew(), {0, 1});
    harness.settle();
    EXPECT_EQ(valueOf(*settings, "bright_time"), "10" + core::localized("second"));
    // Opens the light chooser again and leaves it without a pick.
    ASSERT_NE(openRow<LightTimeViewController>(*settings, "bright_time"), nullptr);
    back();
    EXPECT_EQ(defaults().string("lightTime"), "10") << "the stored value again";

    // A switch changed and not saved shows its stored state after a sub-screen.
    tapSwitchOf(*settings->tableView(), 0, 1);
    EXPECT_TRUE(settings->saveBtn()->isEnabled());
    ASSERT_NE(openRow<LightTimeViewController>(*settings, "bright_time"), nullptr);
    back();
    // After the sub-screen the switch is reloaded as stored, and with nothing changed the save is
    // disabled again.
    EXPECT_FALSE(switchOf(*settings->tableView(), 0, 1).isOn());
    EXPECT_FALSE(settings->saveBtn()->isEnabled());

    // An empty stored flowerNumber opens the flower chooser with Flower_Num as 0.
    storeSetting("flowerNumber", "");
    ASSERT_NE(openRow<FlowersRewardViewController>(*settings, "red_flowers_reward"), nullptr);
    EXPECT_EQ(defaults().string("Flower_Num"), "0");
}

TEST_F(ChooserTest, TheSoundScreenEditsOnlyTheTwoSoundFlags) {
    // Uses the device account and watch kAmy, whose settings screen offers the sound_vibrate row.
    const auto settings = open(kDeviceAccount, kAmy);
    ASSERT_NE(settings, nullptr);
    const auto sound = openRow<SoundAndVibrationViewController>(*settings, "sound_vibrate");
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(harness.findText(core::localized("watch_call_k4")), nullptr);
    EXPECT_NE(harness.findText(core::localized("watch_msg_k4")), nullptr);
    // The sound screen has exactly two switches: the call flag comes first and is on, as stored.
    const auto switches = harness.findAll<ui::Switch>(sound->view().get());
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0]->tag(), SoundAndVibrationViewController::kCallSoundTag);
    EXPECT_TRUE(switches[0]->isOn());
    harness.settle();
    savePicture("chooser_sound");
    harness.tap(*switches[0]);
    // Each tap writes the switch's state straight into the defaults, with 0 for off.
    EXPECT_EQ(defaults().string("watchCallSound"), "0");
    back();
    ASSERT_EQ(top<WatchSetViewController>(), settings);
    ASSERT_TRUE(settings->saveBtn()->isEnabled());
    sendAndSettle([&] { harness.tap(*settings->saveBtn()); });
    EXPECT_EQ(lastRequest("UpdateDeviceSet")->value("setInfo"), "1-1-1-0-0-0-0-0-0-0-0-1")
        << "only index 3 (the call sound) changed; the vibration flags go back as stored";
    EXPECT_EQ(storedSettings().WatchCallVoice, "0");
    EXPECT_EQ(storedSettings().WatchCallVibrate, "1");
}

} // namespace
