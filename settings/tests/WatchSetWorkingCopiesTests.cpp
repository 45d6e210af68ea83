/*
 * Tests how watch settings are copied between a stored DeviceSetModel record and the shared user
 * settings. Each test first seeds the settings from a record with seedAll. It then reads them back
 * in one of three ways: as the dash-joined text from setInfo, as a comparison with the record from
 * differs, or as the columns snapshot gathers for sending. Single keys are changed between the
 * checks, so each expectation isolates one column.
 */
#include "platform/core/UserSettings.h"
#include "platform/core/tests/TemporaryHome.h"
#include "settings/WatchSetWorkingCopies.h"

#include <gtest/gtest.h>

namespace {

class WatchSetWorkingCopiesTest : public core::testing::TemporaryHome {
protected:
    // Nine switches are on and three are off; the rest hold the brightness, location and flower
    // values the comparisons below check. SosMsgswitch is set here and reset in the third test.
    static DeviceSetModel storedSettings() {
        DeviceSetModel record;
        for (auto column : {&DeviceSetModel::AutoAnswer, &DeviceSetModel::ReportCallsPosition,
                            &DeviceSetModel::BodyFeelingAnswer, &DeviceSetModel::ExtendEmergencyPower,
                            &DeviceSetModel::ClassDisable, &DeviceSetModel::WatchCallVoice,
                            &DeviceSetModel::WatchCallVibrate, &DeviceSetModel::WatchInformationSound,
                            &DeviceSetModel::WatchInformationShock})
            record.*column = "1";
        record.WatchOffAlarm = "0";
        record.RefusedStrangerCalls = "0";
        record.TimeSwitchMachine = "0";
        record.BrightScreen = "10";
        record.locationMode = "1";
        record.locationTime = "10";
        record.flowerNumber = "3";
        record.SosMsgswitch = "1";
        return record;
    }

    core::UserSettings& defaults() { return core::UserSettings::shared(); }
};

TEST_F(WatchSetWorkingCopiesTest, SetInfoRunsFromTheMessageVibrationToAutoAnswer) {
    const DeviceSetModel record = storedSettings();
    WatchSetWorkingCopies::seedAll(defaults(), record);
    // Twelve fields: seeding from storedSettings makes each field 1 except the three zeros at
    // indexes 4 to 6.
    EXPECT_EQ(WatchSetWorkingCopies::setInfo(defaults()), "1-1-1-1-0-0-0-1-1-1-1-1");
    defaults().set("watchCallSound", "0");
    EXPECT_EQ(WatchSetWorkingCopies::setInfo(defaults()), "1-1-1-0-0-0-0-1-1-1-1-1")
        << "index 3 is the call sound";
    // AutoAnswer is the last field, so back() reads it after its key is removed rather than set to
    // 0.
    defaults().remove("AutoAnswer");
    EXPECT_EQ(WatchSetWorkingCopies::setInfo(defaults()).back(), '0') << "a missing copy is sent off";
}

TEST_F(WatchSetWorkingCopiesTest, CopiesCompareWithTheRecordAsIntegers) {
    DeviceSetModel record = storedSettings();
    WatchSetWorkingCopies::seedAll(defaults(), record);
    EXPECT_FALSE(WatchSetWorkingCopies::differs(defaults(), record));
    defaults().set("AutoAnswer", "0");
    EXPECT_TRUE(WatchSetWorkingCopies::differs(defaults(), record));
    defaults().set("AutoAnswer", "1");
    EXPECT_FALSE(WatchSetWorkingCopies::differs(defaults(), record)) << "on and off again";
    defaults().set("lightTime", "010");
    EXPECT_FALSE(WatchSetWorkingCopies::differs(defaults(), record)) << "010 is 10";
    // Both sides are now empty: the record's optional is reset and the copy is an empty string, so
    // they compare equal.
    record.flowerNumber.reset();
    defaults().set("Flower_Num", "");
    EXPECT_FALSE(WatchSetWorkingCopies::differs(defaults(), record)) << "empty is 0";
}

TEST_F(WatchSetWorkingCopiesTest, TheSosSwitchIsSentInvertedAndStoredAsItsState) {
    DeviceSetModel record = storedSettings();
    // An absent SOS switch and an empty location mode show how seedAll fills missing values with
    // 0.
    record.SosMsgswitch.reset();
    record.locationMode = "";
    WatchSetWorkingCopies::seedAll(defaults(), record);
    EXPECT_EQ(defaults().string("SosMsgswitch"), "0");
    EXPECT_EQ(defaults().string("SosMsgswitch_type"), "1");
    EXPECT_EQ(defaults().string("Dingwei_Mode"), "0");
    WatchSetWorkingCopies::seedSwitches(defaults(), record);
    EXPECT_EQ(record.SosMsgswitch, "0") << "an empty SOS switch reads off in memory too";

    defaults().set("SosMsgswitch", "1");
    // snapshot inverts the stored state again: SosMsgswitch 1 gives a type of 0.
    const WatchSetWorkingCopies::Snapshot sent = WatchSetWorkingCopies::snapshot(defaults());
    EXPECT_EQ(sent.sosMsgswitchType, "0");
    // There are 17 columns, from AutoAnswer first to SosMsgswitch last.
    ASSERT_EQ(sent.columns.size(), 17u);
    EXPECT_STREQ(sent.columns.back().first, "SosMsgswitch");
    EXPECT_EQ(sent.columns.back().second, "1");
    EXPECT_STREQ(sent.columns.front().first, "AutoAnswer");
}

} // namespace
