/*
 * Tests the device-history action of the simulated service. The fixture pins the time zone to UTC,
 * sets the manual clock to noon of a fixed day and signs in account 1001. The day helper then asks
 * for fixes of watch 2001 between two times of one date, with a page index and a page size. The
 * tests check four things: a day's track is the same on every request, and today's track stops at
 * the clock; the mix of location types is fixed; time ranges, paging and a denser fix interval
 * change the count as traced below; and malformed or foreign requests are refused.
 */
#include "platform/core/Dates.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/DeviceHistory.h"
#include "simulator/tests/SimulatorTest.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class HistoryActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        // TZ is set and tzset called before anything parses a date. That way the wall time below
        // is read as UTC, which the expectation that today's last fix is at 12:00:00 depends on.
        setenv("TZ", "UTC", 1);
        tzset();
        SimulatorTest::SetUp();
        // The parse result is dereferenced directly, so this format and string must parse. The
        // clock set here is what bounds today's track.
        clock.clock().setWallTime(*core::parseDate("2026/12/15 12:00:00", "yyyy/MM/dd HH:mm:ss"));
        signIn("1001");
    }

    // The defaults ask for the whole day on one page. 99999 is above any count these tests
    // produce, the largest being 4681.
    json day(const std::string& date, const std::string& from = "00:00:00",
             const std::string& to = "23:59:59", const std::string& pageIndex = "1",
             const std::string& pageSize = "99999") {
        return call(ServiceActions::getDeviceHistory(TestWatch::named(std::string("2001")), date + " " + from,
                                                     date + " " + to, pageIndex, pageSize));
    }
};

TEST_F(HistoryActionsTest, ADayIsTheSameEveryTimeAndTodayEndsAtTheServicesClock) {
    const json yesterday = day("2026/12/14");
    ASSERT_EQ(yesterday["Code"], 1);
    const json list = yesterday["List"];
    // From 07:00 to 20:00 is 78 ten-minute steps, and the first fix makes 79.
    ASSERT_EQ(list.size(), 79u) << "07:00 to 20:00, one fix every ten minutes";
    // A second request for the same day must equal the first, so a day's track is deterministic.
    EXPECT_EQ(day("2026/12/14"), yesterday);
    EXPECT_NE(day("2026/12/13")["List"], list) << "each day has its own track";
    EXPECT_EQ(list[0]["Time"], "2026/12/14 07:00:00");
    EXPECT_EQ(list.back()["Time"], "2026/12/14 20:00:00");
    for (const json& fix : list) {
        for (const char* key : {"Latitude", "Longitude", "LocationType", "Time"})
            EXPECT_TRUE(fix[key].is_string()) << key;
    }

    const json today = day("2026/12/15")["List"];
    ASSERT_FALSE(today.empty());
    // Today's track ends at the clock's noon rather than at 20:00. A day after the clock and a day
    // long before it answer empty lists.
    EXPECT_EQ(today.back()["Time"], "2026/12/15 12:00:00");
    EXPECT_TRUE(day("2026/12/16")["List"].empty()) << "tomorrow";
    EXPECT_TRUE(day("2026/10/01")["List"].empty()) << "long ago";
}

TEST_F(HistoryActionsTest, EveryDayCarriesTheFixesTheCorrectionCopesWith) {
    const json list = day("2026/12/14")["List"];
    int gps = 0, lbs = 0, wifi = 0, repeatedLbs = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const long long type = net::jsonInteger(list[i], "LocationType");
        gps += type == 1;
        lbs += type == 2;
        wifi += type == 3;
        // A repeat is a type 2 fix at the same coordinates as the fix just before it. The second
        // and third fixes of the stay of three give the count of 2.
        if (i > 0 && type == 2 && list[i]["Latitude"] == list[i - 1]["Latitude"] &&
            list[i]["Longitude"] == list[i - 1]["Longitude"])
            ++repeatedLbs;
    }
    EXPECT_GT(gps, 40);
    EXPECT_GT(wifi, 5);
    EXPECT_EQ(lbs, 5) << "a stay of three, the fix after it, and one jump";
    EXPECT_EQ(repeatedLbs, 2);
}

TEST_F(HistoryActionsTest, PagesTimesAndADenserDay) {
    // The range 08:00 to 08:59:59 holds 08:00, 08:10, and so on through 08:50: six fixes.
    EXPECT_EQ(day("2026/12/14", "08:00:00", "08:59:59")["List"].size(), 6u);
    const json second = day("2026/12/14", "00:00:00", "23:59:59", "2", "10")["List"];
    ASSERT_EQ(second.size(), 10u);
    // Page 2 of size 10 starts at the 11th fix, which is 07:00 plus 100 minutes, so 08:40.
    EXPECT_EQ(second[0]["Time"], "2026/12/14 08:40:00");
    // The 79 fixes fill pages 1 to 8, with the eighth holding 9, so page 9 is empty.
    EXPECT_TRUE(day("2026/12/14", "00:00:00", "23:59:59", "9", "10")["List"].empty());

    service.withStore([](simulator::SimulatorStore& store) {
        // With an interval of 10 (seconds, by the count), 07:00 to 20:00 is 46800 / 10 = 4680
        // steps plus the first fix, giving 4681.
        simulator::DeviceHistory::setFixInterval(store, "2001", 10);
    });
    EXPECT_EQ(day("2026/12/14")["List"].size(), 4681u);
}

TEST_F(HistoryActionsTest, MalformedRequestsAreRefused) {
    struct Row {
        const char* name;
        std::string start, end, pageIndex, pageSize;
    };
    // Each row breaks one rule: it spans two days, ends before it starts, lacks a time, uses
    // dashes, names an impossible date, asks for page 0, or gives a page size in words or below
    // zero.
    const std::vector<Row> rows = {
        {"two days", "2026/12/14 00:00:00", "2026/12/15 23:59:59", "1", "99999"},
        {"end before start", "2026/12/14 10:00:00", "2026/12/14 09:00:00", "1", "99999"},
        {"a date alone", "2026/12/14", "2026/12/14 23:59:59", "1", "99999"},
        {"dashes", "2026-12-14 00:00:00", "2026-12-14 23:59:59", "1", "99999"},
        {"no such day", "2026/02/30 00:00:00", "2026/02/30 23:59:59", "1", "99999"},
        {"page 0", "2026/12/14 00:00:00", "2026/12/14 23:59:59", "0", "99999"},
        {"a page size in words", "2026/12/14 00:00:00", "2026/12/14 23:59:59", "1", "all"},
        {"a negative size", "2026/12/14 00:00:00", "2026/12/14 23:59:59", "1", "-5"},
    };
    for (const Row& row : rows) {
        const json answer = call(ServiceActions::getDeviceHistory(
            TestWatch::named(std::string("2001")), row.start, row.end, row.pageIndex, row.pageSize));
        // A refusal answers Code 4 and carries no List key at all, not even an empty one.
        EXPECT_EQ(answer["Code"], 4) << row.name;
        EXPECT_FALSE(answer.contains("List")) << row.name;
    }
    const json other = call(ServiceActions::getDeviceHistory(
        TestWatch::named(std::string("9999")), std::string("2026/12/14 00:00:00"),
        std::string("2026/12/14 23:59:59"), "1", "99999"));
    // A well-formed request for a watch the account is not bound to gets Code 2, not the Code 4 of
    // a malformed one.
    EXPECT_EQ(other["Code"], 2);
}

} // namespace
