/*
 * Checks WatchSetRows, the table logic behind the settings screen, without any UI. capabilities
 * turns a watch model and a K4 flag into features, and layout turns those into four sections of
 * rows. The tests compare the row title keys for each kind of watch. They also check the switch
 * tags, the command rows, and the mappings between commands, alert tags and confirmation keys. The
 * watch helper fills only the type, firmware and model id, the three fields the cases vary.
 */
#include "settings/WatchSetRows.h"

#include <gtest/gtest.h>

namespace {

using Kind = WatchSetRow::Kind;
using Command = ServiceActions::DeviceCommand;

DeviceModel watch(const char* type, const char* firmware, const char* modelId) {
    DeviceModel model;
    model.DeviceType = type;
    model.CurrentFirmware = firmware;
    model.DeviceModelID = modelId;
    return model;
}

// Title keys in row order, so whole sections compare in a single expectation.
std::vector<std::string> titles(const std::vector<WatchSetRow>& rows) {
    std::vector<std::string> keys;
    for (const WatchSetRow& row : rows)
        keys.push_back(row.titleKey);
    return keys;
}

TEST(WatchSetRowsTest, TheRowsOfEachKindOfWatch) {
    using Titles = std::vector<std::string>;
    struct Case {
        const char* what;
        DeviceModel watch;
        bool k4;
        Titles talk, remote, display, more;
    };
    // The two talk sections differ only by somatosensory_answer.
    const Titles fiveTalk{"automatic_answer", "report_call_location", "somatosensory_answer",
                          "reserved_power", "Watch_set_sos"};
    const Titles fourTalk{"automatic_answer", "report_call_location", "reserved_power", "Watch_set_sos"};
    // The two "more" sections differ only by red_flowers_reward.
    const Titles fullMore{"clock_setting", "red_flowers_reward", "operating_mode", "remote_restart",
                          "remote_restore"};
    const Titles shortMore{"clock_setting", "operating_mode", "remote_restart", "remote_restore"};
    // Compared with the first case, the second loses somatosensory_answer and watch_off_alarm. LED
    // firmware keeps five talk rows but loses the flower row. Both K4 cases are identical, with no
    // class_disabled and no bright_time. Empty identifiers match the LED case except that the
    // flower row stays.
    const Case cases[] = {
        {"gyro, plain firmware",
         watch("1", "K3_V2.1.4", "1111011101"),
         false,
         fiveTalk,
         {"class_disabled", "timing_starting", "refused_stranger", "watch_off_alarm", "remote_monitoring",
          "remote_shutdown"},
         {"bright_time", "sound_vibrate"},
         fullMore},
        {"no gyro, motion-sensor-less firmware",
         watch("1", "K5_VORTELIK_V1", "1111011100"),
         false,
         fourTalk,
         {"class_disabled", "timing_starting", "refused_stranger", "remote_monitoring", "remote_shutdown"},
         {"bright_time", "sound_vibrate"},
         fullMore},
        {"LED firmware",
         watch("1", "K5_LED_VORTELIK_V1.2", "1111011100"),
         false,
         fiveTalk,
         {"class_disabled", "timing_starting", "refused_stranger", "remote_monitoring", "remote_shutdown"},
         {"bright_time", "sound_vibrate"},
         shortMore},
        {"K4 without gyro",
         watch("2", "K4_VO_V1.0", "1111011100"),
         true,
         fourTalk,
         {"timing_starting", "refused_stranger", "remote_monitoring", "remote_shutdown"},
         {"sound_vibrate"},
         shortMore},
        {"K4 with gyro",
         watch("2", "K4_VO_V1.0", "1111011101"),
         true,
         fourTalk,
         {"timing_starting", "refused_stranger", "remote_monitoring", "remote_shutdown"},
         {"sound_vibrate"},
         shortMore},
        {"empty identifiers",
         watch("1", "", ""),
         false,
         fiveTalk,
         {"class_disabled", "timing_starting", "refused_stranger", "remote_monitoring", "remote_shutdown"},
         {"bright_time", "sound_vibrate"},
         fullMore},
    };
    for (const Case& c : cases) {
        // Each case goes through both steps, so a capability and its rows are checked together.
        const auto sections = WatchSetRows::layout(WatchSetRows::capabilities(c.watch, c.k4));
        ASSERT_EQ(sections.size(), 4u) << c.what;
        EXPECT_EQ(titles(sections[0]), c.talk) << c.what;
        EXPECT_EQ(titles(sections[1]), c.remote) << c.what;
        EXPECT_EQ(titles(sections[2]), c.display) << c.what;
        EXPECT_EQ(titles(sections[3]), c.more) << c.what;
    }
}

// Uses the same model id as the first case above, with a shorter firmware string.
TEST(WatchSetRowsTest, SwitchTagsAndCommandsFollowTheRows) {
    const auto sections =
        WatchSetRows::layout(WatchSetRows::capabilities(watch("1", "K3", "1111011101"), false));
    std::vector<int> tags;
    for (const auto& section : sections) {
        for (const WatchSetRow& row : section) {
            if (row.switchTag)
                tags.push_back(row.switchTag);
        }
    }
    // Rows are walked in order. Section 0's five talk rows carry 1, 2, 3, 4 and then 9 on the SOS
    // row. Section 1's switch rows carry 5 to 8. Rows with tag 0 are skipped.
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 4, 9, 5, 6, 7, 8}));
    for (int tag = 1; tag <= 9; ++tag)
        EXPECT_NE(WatchSetRows::switchKey(tag), nullptr) << tag;
    // The key lookup ends at the last tag in use.
    EXPECT_EQ(WatchSetRows::switchKey(10), nullptr);
    // The two command rows sit after section 1's four switch rows, and the two restart rows after
    // section 3's first three rows.
    EXPECT_EQ(sections[1][4].command, Command::Monitor);
    EXPECT_EQ(sections[1][5].command, Command::PowerOff);
    EXPECT_EQ(sections[3][3].command, Command::DeviceReset);
    EXPECT_EQ(sections[3][4].command, Command::DeviceRecovery);
    for (const Command command :
         {Command::Monitor, Command::PowerOff, Command::DeviceReset, Command::DeviceRecovery}) {
        // Initialised so that an unchanged value would show if the lookup fails.
        Command back{};
        // Each command's alert tag must lead back to that same command.
        ASSERT_TRUE(WatchSetRows::commandForAlertTag(WatchSetRows::alertTag(command), back));
        EXPECT_EQ(back, command);
    }
    EXPECT_STREQ(WatchSetRows::confirmationKey(Command::DeviceRecovery), "sure_remote_restore");
}

} // namespace
