/*
 * Checks the school-guardian report and the settings that feed it: the guard switch, the latest
 * time home, and the school and home places. The report judges a stored day of events for watch
 * 2001 against the watch's class times and latest time. The tests change that day and the watch
 * record directly in the store, then ask for the report. demoWatch reads the watch back from the
 * store to confirm what an update action kept.
 */
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class GuardActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }

    // Watch 2001 as the service keeps it, which "GetDeviceList" answers.
    json demoWatch() {
        json watch = json::object();
        // If the store has no record for 2001, the empty object is returned instead.
        service.withStore(
            [&](simulator::SimulatorStore& store) { watch = store.device("2001").value_or(watch); });
        return watch;
    }
};

TEST_F(GuardActionsTest, TheDemoDayGivesTodaysReport) {
    const json report = call(ServiceActions::schoolGuardian(TestWatch::named(std::string("2001"))));
    EXPECT_EQ(report["Code"], 1);
    // Class from 08:00: 08:10 is late. Class until 16:30 and home by 18:30: both in time.
    EXPECT_EQ(report["SchoolArriveContent"], "1,guard_arrived_school_late");
    EXPECT_EQ(report["SchoolArriveTime"], "08:10");
    EXPECT_EQ(report["SchoolLeaveContent"], "2,guard_left_school");
    EXPECT_EQ(report["SchoolLeaveTime"], "16:35");
    // The demo's stays carry no text of their own: the service says "stayed on the way".
    const std::string stay = "1,guard_stayed_on_the_way";
    // Stays are joined by "-" in both fields. A stay with coordinates adds ",lat,lng", so only the
    // first and last stays of the demo carry positions.
    EXPECT_EQ(report["RoadStayContent"],
              stay + ",22.5460,114.0600-" + stay + "-" + stay + ",22.5432,114.0580");
    EXPECT_EQ(report["RoadStayTime"], "16:50-17:05-17:30");
    EXPECT_EQ(report["HomeBackContent"], "2,guard_arrived_home");
    EXPECT_EQ(report["HomeBackTime"], "18:20");
    // A watch without a day has no events; one of another account is none of this one's business.
    const json quiet = call(ServiceActions::schoolGuardian(TestWatch::named(std::string("2002"))));
    EXPECT_EQ(quiet["Code"], 1);
    EXPECT_EQ(quiet["RoadStayContent"], "");
    EXPECT_EQ(call(ServiceActions::schoolGuardian(TestWatch::named(std::string("2003"))))["Code"], 2);
}

struct DayCase {
    const char* name;
    json day;
    // The day row replaces the stored day, and this object is merge-patched into a copy of the
    // watch, so only the keys given here change.
    json watch; // merged into watch 2001
    const char* key;
    const char* expected;
};

TEST_F(GuardActionsTest, EachEventIsJudgedAgainstItsReferenceTime) {
    const std::vector<DayCase> cases = {
        {"arrival at class start",
         {{"SchoolArrive", "08:00"}},
         json::object(),
         "SchoolArriveContent",
         "2,guard_arrived_school"},
        {"left before class end",
         {{"SchoolLeave", "16:29"}},
         json::object(),
         "SchoolLeaveContent",
         "1,guard_left_school_early"},
        {"home after the latest time",
         {{"HomeBack", "18:31"}},
         json::object(),
         "HomeBackContent",
         "1,guard_arrived_home_late"},
        {"no latest time set",
         {{"HomeBack", "23:00"}},
         {{"LatestTime", "(null)"}},
         "HomeBackContent",
         "2,guard_arrived_home"},
        {"no class times set",
         {{"SchoolArrive", "09:00"}},
         {{"DeviceSet", {{"ClassDisabled1", ""}}}},
         "SchoolArriveContent",
         "2,guard_arrived_school"},
        {"a malformed time is no event", {{"SchoolArrive", "8:00"}}, json::object(), "SchoolArriveTime", ""},
        {"a negative coordinate is left out",
         {{"RoadStays",
           json::array({{{"Time", "17:00"}, {"Text", "Park"}, {"Lat", "-33.86"}, {"Lng", "151.2"}}})}},
         json::object(),
         "RoadStayContent",
         "1,Park"},
        {"texts lose separators",
         {{"RoadStays", json::array({{{"Time", "17:00"}, {"Text", "a,b-c"}}})}},
         json::object(),
         "RoadStayContent",
         "1,a b c"},
        {"guardian off", {{"SchoolArrive", "08:10"}}, {{"IsGuard", "0"}}, "SchoolArriveContent", ""},
    };
    json original;
    // Each row starts from this copy of the unpatched watch, so no row sees another row's changes.
    service.withStore([&](simulator::SimulatorStore& store) { original = *store.device("2001"); });
    for (const DayCase& row : cases) {
        SCOPED_TRACE(row.name);
        service.withStore([&](simulator::SimulatorStore& store) {
            json watch = original;
            watch.merge_patch(row.watch);
            store.saveDevice(watch);
            // The row's day is stored as the guard day of watch 2001 before the report is
            // requested.
            store.guardDays().setDay("2001", row.day);
        });
        EXPECT_EQ(call(ServiceActions::schoolGuardian(TestWatch::named(std::string("2001"))))[row.key],
                  row.expected);
    }
}

TEST_F(GuardActionsTest, TheSwitchAndTheLatestTimeChangeTheWatchList) {
    // Turning the guard off stores IsGuard as "0", and a foreign watch answers 2.
    EXPECT_EQ(call(ServiceActions::updateGuard(TestWatch::named(std::string("2001")), false))["Code"], 1);
    EXPECT_EQ(demoWatch()["IsGuard"], "0");
    EXPECT_EQ(call(ServiceActions::updateGuard(TestWatch::named(std::string("2003")), true))["Code"], 2);

    EXPECT_EQ(call(ServiceActions::updateDeviceLatestTime(TestWatch::named(std::string("2001")),
                                                          std::string("17:45")))["Code"],
              1);
    EXPECT_EQ(demoWatch()["LatestTime"], "17:45");
    // Refused latest times include an hour of 24, a single-digit hour, minute 60, an empty value,
    // "(null)" and a value with seconds; the time set earlier stays.
    for (const char* refused : {"24:00", "7:45", "17:60", "", "(null)", "17:45:00"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(call(ServiceActions::updateDeviceLatestTime(TestWatch::named(std::string("2001")),
                                                              std::string(refused)))["Code"],
                  3);
    }
    EXPECT_EQ(demoWatch()["LatestTime"], "17:45");
}

TEST_F(GuardActionsTest, SchoolAndHomePlacesAreCheckedAndKept) {
    EXPECT_EQ(call(ServiceActions::updateDeviceSchool(TestWatch::named(std::string("2001")),
                                                      std::string("Central School"), std::string("22.5411"),
                                                      std::string("114.0522")))["Code"],
              1);
    // Negative latitude and longitude are accepted for the home place.
    EXPECT_EQ(call(ServiceActions::updateDeviceHome(TestWatch::named(std::string("2001")),
                                                    std::string("Lotus Road"), std::string("-22.5"),
                                                    std::string("-114.5")))["Code"],
              1);
    const json watch = demoWatch();
    EXPECT_EQ(watch["SchoolAddress"], "Central School");
    EXPECT_EQ(watch["SchoolLat"], "22.5411");
    EXPECT_EQ(watch["HomeLng"], "-114.5");
    // An empty address or a latitude above 90 is refused with Code 3, and the home place keeps the
    // value saved above.
    EXPECT_EQ(call(ServiceActions::updateDeviceHome(TestWatch::named(std::string("2001")), std::string(""),
                                                    std::string("22.5"), std::string("114.5")))["Code"],
              3);
    EXPECT_EQ(call(ServiceActions::updateDeviceHome(TestWatch::named(std::string("2001")), std::string("Far"),
                                                    std::string("95"), std::string("114.5")))["Code"],
              3);
    EXPECT_EQ(demoWatch()["HomeAddress"], "Lotus Road");
}

} // namespace
