/*
 * Checks the settings forms of watch 2001: general settings, power schedule, alarms and class
 * times. Each form merges only its own fields into the watch's settings. A malformed form is
 * refused whole, and an empty value keeps what is already stored. Every test reads the result back
 * through GetDeviceSet, and the first test also reads it through the watch list.
 */
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class DeviceSetActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }

    // Returns the whole GetDeviceSet answer, so comparing two of them also covers fields that no
    // form touches.
    json settings() { return call(ServiceActions::getDeviceSet(TestWatch::named(std::string("2001")))); }

    static NamedWatch lily() { return TestWatch::named(std::string("2001")); }

    // Fills every field of the settings form with valid fixed values, so a test varies only the
    // flag string, the SOS switch or the one field it changes afterwards.
    static ServiceActions::WatchSettingsForm form(const char* setInfo, const char* sos) {
        ServiceActions::WatchSettingsForm settings;
        settings.setInfo = setInfo;
        settings.brightScreen = "30";
        settings.locationMode = "1";
        settings.locationTime = "3";
        settings.flowerNumber = "5";
        settings.sosMsgswitch = sos;
        return settings;
    }
};

TEST_F(DeviceSetActionsTest, EachFormMergesIntoTheWatchsSettingsAndTheWatchList) {
    // The SOS switch is sent as "0" here, which the service stores as "1".
    EXPECT_EQ(
        call(ServiceActions::updateDeviceSetSettings(lily(), form("1-1-1-1-0-0-0-1-1-1-1-1", "0")))["Code"],
        1);
    EXPECT_EQ(call(ServiceActions::updateDeviceSetPowerSchedule(
                  TestWatch::named(std::string("2001")), std::string("22:05"), std::string("06:30")))["Code"],
              1);
    // The fields are the weekday lists of the three alarms followed by their three times. "0:" and
    // "0:0" are accepted weekday values.
    ServiceActions::AlarmsForm alarms{"1:15", "0:", "0:0", "07:30", "00:00", "12:00"};
    EXPECT_EQ(call(ServiceActions::updateDeviceSetAlarms(lily(), alarms))["Code"], 1);
    EXPECT_EQ(call(ServiceActions::updateDeviceSetClassTimes(
                  TestWatch::named(std::string("2001")), std::string("07:50-11:40"),
                  std::string("14:00-17:00"), std::string("")))["Code"],
              1);

    const json set = settings();
    EXPECT_EQ(set["SetInfo"], "1-1-1-1-0-0-0-1-1-1-1-1");
    EXPECT_EQ(set["BrightScreen"], "30");
    EXPECT_EQ(set["LocationTime"], "3");
    EXPECT_EQ(set["FlowerNumber"], "5");
    EXPECT_EQ(set["SosMsgswitch"], "1") << "sent inverted, kept as the state";
    EXPECT_EQ(set["TimerClose"], "22:05");
    EXPECT_EQ(set["TimerOpen"], "06:30");
    EXPECT_EQ(set["WeekAlarm1"], "1:15");
    EXPECT_EQ(set["Alarm3"], "12:00");
    EXPECT_EQ(set["ClassDisabled1"], "07:50-11:40");
    EXPECT_EQ(set["WeekDisabled"], "");
    // The sleep setting comes from the fixture, because none of the four forms carries it.
    EXPECT_EQ(set["SleepCalculate"], "1|00:00-08:00|13:00-14:00") << "what no form carries stays";
    const json list = call(ServiceActions::getDeviceList());
    // The watch list's DeviceSet shows the same merged values.
    EXPECT_EQ(list["deviceList"][0]["DeviceSet"]["TimerOpen"], "06:30");

    // Sending "1" stores "0", which confirms that the switch is inverted in both directions.
    EXPECT_EQ(
        call(ServiceActions::updateDeviceSetSettings(lily(), form("1-1-1-1-0-0-0-1-1-1-1-1", "1")))["Code"],
        1);
    EXPECT_EQ(settings()["SosMsgswitch"], "0");
}

TEST_F(DeviceSetActionsTest, AMalformedValueIsRefusedAndChangesNothing) {
    const json before = settings();
    // A refusal must give a code other than 1 and a non-empty Message.
    const auto refused = [&](const ServiceRequest& request, const char* what) {
        const json answer = call(request);
        EXPECT_NE(answer["Code"], 1) << what;
        EXPECT_FALSE(net::jsonText(answer, "Message").value_or("").empty()) << what;
    };
    // The flag string must have exactly twelve flags, each 0 or 1; the SOS switch likewise takes
    // only 0 or 1.
    refused(ServiceActions::updateDeviceSetSettings(lily(), form("1-1-1-1-0-0-0-1-1-1-1", "0")),
            "eleven flags");
    refused(ServiceActions::updateDeviceSetSettings(lily(), form("1-1-1-1-0-0-0-1-1-1-1-2", "0")),
            "a flag 2");
    refused(ServiceActions::updateDeviceSetSettings(lily(), form("1-1-1-1-0-0-0-1-1-1-1-1", "2")),
            "an SOS flag 2");
    ServiceActions::WatchSettingsForm letters = form("1-1-1-1-0-0-0-1-1-1-1-1", "0");
    // Every other field of this form is valid, yet one bad field is enough to refuse the whole
    // save.
    letters.flowerNumber = "five";
    refused(ServiceActions::updateDeviceSetSettings(lily(), letters), "a flower count in letters");
    refused(ServiceActions::updateDeviceSetPowerSchedule(TestWatch::named(std::string("2001")),
                                                         std::string("2200"), std::string("06:30")),
            "a time without its colon");
    refused(ServiceActions::updateDeviceSetPowerSchedule(TestWatch::named(std::string("2001")),
                                                         std::string("24:00"), std::string("06:30")),
            "hour 24");
    // A weekday list after the colon must be digits, and a time must be zero-padded HH:MM, so
    // "7:30" fails.
    ServiceActions::AlarmsForm alarms{"1:1x", "0:", "0:0", "07:30", "00:00", "12:00"};
    refused(ServiceActions::updateDeviceSetAlarms(lily(), alarms), "weekdays not digits");
    alarms.weekAlarm1 = "1:15";
    alarms.alarm2 = "7:30";
    refused(ServiceActions::updateDeviceSetAlarms(lily(), alarms), "a time not HH:MM");
    // A class period needs a dash between its two times, and the weekday field takes digits only,
    // with no commas.
    refused(ServiceActions::updateDeviceSetClassTimes(TestWatch::named(std::string("2001")),
                                                      std::string("07:50~11:40"), std::string("14:00-17:00"),
                                                      std::string("12345")),
            "a period without its dash");
    refused(ServiceActions::updateDeviceSetClassTimes(TestWatch::named(std::string("2001")),
                                                      std::string("07:50-11:40"), std::string("14:00-17:00"),
                                                      std::string("1,2")),
            "weekdays not digits");
    refused(ServiceActions::updateDeviceSetPowerSchedule(TestWatch::named(std::string("2003")),
                                                         std::string("22:00"), std::string("06:30")),
            "a watch of another account");
    // No refused call changed any setting, including the one aimed at the foreign watch 2003.
    EXPECT_EQ(settings(), before);
}

// A watch whose stored value was never set sends it empty with the rest of a save: the service
// keeps what it has for that value and takes the others.
TEST_F(DeviceSetActionsTest, AValueSentEmptyKeepsWhatTheServiceHasAndTheRestIsSaved) {
    const json before = settings();
    // The flag string differs from the fixture only in its first flag, so it can be told apart
    // after the save.
    ServiceActions::WatchSettingsForm unset = form("0-1-1-1-0-0-0-1-1-1-1-1", "0");
    unset.brightScreen = "";
    unset.locationMode = "";
    unset.locationTime = "";
    unset.flowerNumber = "";
    EXPECT_EQ(call(ServiceActions::updateDeviceSetSettings(lily(), unset))["Code"], 1);
    EXPECT_EQ(call(ServiceActions::updateDeviceSetPowerSchedule(
                  TestWatch::named(std::string("2001")), std::string(""), std::string("06:30")))["Code"],
              1);
    // A second save sends empty flags and an empty switch. It still succeeds and keeps the values
    // from the first save.
    unset.setInfo = "";
    unset.sosMsgswitch = "";
    EXPECT_EQ(call(ServiceActions::updateDeviceSetSettings(lily(), unset))["Code"], 1)
        << "nothing but empty values";

    const json after = settings();
    EXPECT_EQ(after["SetInfo"], "0-1-1-1-0-0-0-1-1-1-1-1");
    // The switch sent as "0" on the first save is kept as "1" through the empty second save.
    EXPECT_EQ(after["SosMsgswitch"], "1");
    EXPECT_EQ(after["TimerOpen"], "06:30");
    for (const char* kept : {"BrightScreen", "LocationMode", "LocationTime", "FlowerNumber", "TimerClose"})
        EXPECT_EQ(after[kept], before[kept]) << kept;

    // The empty Alarm1 and Alarm3 keep their stored times, while "1:" counts as a sent weekday
    // value and replaces what was there.
    ServiceActions::AlarmsForm alarms{"1:", "0:", "0:", "", "07:30", ""};
    EXPECT_EQ(call(ServiceActions::updateDeviceSetAlarms(lily(), alarms))["Code"], 1);
    EXPECT_EQ(settings()["Alarm1"], before["Alarm1"]);
    EXPECT_EQ(settings()["Alarm2"], "07:30");
    EXPECT_EQ(settings()["WeekAlarm1"], "1:") << "no weekday is a value of its own";
}

} // namespace
