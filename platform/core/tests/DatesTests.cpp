/*
 * Tests formatDate and parseDate against pattern letters, in the zone set through TZ. Each test
 * starts in a zone without daylight saving time and can switch zones. A fixed second count serves
 * as the reference instant. The tests check formatting, strict whole-text parsing, rejection of
 * impossible or malformed text, daylight-saving edges and round trips.
 */
#include "platform/core/Dates.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace core {
namespace {

// Dates are read and written in the process's zone; Shanghai has no daylight saving time, and
// New York checks that an offset other than the default is honoured.
class DatesTest : public ::testing::Test {
protected:
    void SetUp() override { useZone("Asia/Shanghai"); }
    // TZ is removed and tzset is called again, so the zone does not leak into later tests.
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
    static void useZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Converts whole seconds since the epoch to the WallTime that the date functions take.
    static WallTime at(long long secondsSinceEpoch) {
        return WallTime(std::chrono::duration_cast<Duration>(std::chrono::seconds(secondsSinceEpoch)));
    }
};

// 2015-03-05 09:07:03 in Shanghai (UTC+8), a Thursday.
constexpr long long march5 = 1425517623;

TEST_F(DatesTest, FormatsWithTheUsedPatterns) {
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy/MM/dd", "2015/03/05"},
        {"yyyy-MM-dd HH:mm:ss", "2015-03-05 09:07:03"},
        {"HH:mm", "09:07"},
        {"M/d", "3/5"},
        {"yy.M.d H:m:s", "15.3.5 9:7:3"},
        {"hh:mm a", "09:07 AM"},
        {"EEE EEEE", "Thu Thursday"},
        {"yyyy'年'M'月'd'日'", "2015年3月5日"},
        {"'o''clock' HH", "o'clock 09"},
        {"yyyyMMdd", "20150305"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(at(march5), c.pattern), c.text) << c.pattern;
    // Twelve hours later the 12-hour clock shows 9 with PM.
    EXPECT_EQ(formatDate(at(march5 + 12 * 3600), "h a"), "9 PM");
    // 09:07:03 plus 15 h, minus 7 min and 3 s, is exactly midnight, which the 12-hour clock shows
    // as 12:00 AM.
    EXPECT_EQ(formatDate(at(march5 + 15 * 3600 - 7 * 60 - 3), "h:mm a"), "12:00 AM");
}

TEST_F(DatesTest, ParsesTheWholeTextInLocalTime) {
    // Removing the time of day (9 h 7 min 3 s) gives the reference day's midnight.
    const long long march5Midnight = march5 - (9 * 3600 + 7 * 60 + 3);
    // Patterns without a date answer that time on 2000-01-01.
    const long long y2kMidnight = 946656000; // 2000-01-01 00:00 in Shanghai
    const struct {
        const char* pattern;
        const char* text;
        long long expected;
    } cases[] = {
        {"yyyy/MM/dd", "2015/03/05", march5Midnight},
        {"yyyy/MM/dd", "2015/3/5", march5Midnight},
        {"yyyy-MM-dd HH:mm:ss", "2015-03-05 09:07:03", march5},
        {"HH:mm", "09:07", y2kMidnight + 9 * 3600 + 7 * 60},
        {"M/d", "3/5", y2kMidnight + (31 + 29 + 4) * 86400},
        {"yyyyMMdd", "20150305", march5Midnight},
        {"hh:mm a", "12:30 am", y2kMidnight + 30 * 60},
        {"hh:mm a", "12:30 PM", y2kMidnight + 12 * 3600 + 30 * 60},
        {"EEE yyyy/MM/dd", "Thu 2015/03/05", march5Midnight},
        {"yyyy/MM/dd", "2016/02/29", 1456675200},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDate(c.text, c.pattern);
        ASSERT_TRUE(parsed.has_value()) << c.pattern << " " << c.text;
        EXPECT_EQ(*parsed, at(c.expected)) << c.pattern << " " << c.text;
    }
}

TEST_F(DatesTest, RejectsTextThatIsNotADate) {
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy/MM/dd", "2015/02/30"},
        {"yyyy/MM/dd", "2015/02/29"},
        {"yyyy/MM/dd", "2015/13/01"},
        {"yyyy/MM/dd", "2015/00/10"},
        {"yyyy/MM/dd", "2015/03/05 "},
        {"yyyy/MM/dd", " 2015/03/05"},
        {"yyyy/MM/dd", "2015-03-05"},
        {"yyyy/MM/dd", ""},
        {"yyyy/MM/dd", "2015/03/"},
        {"HH:mm", "24:00"},
        {"HH:mm", "12:60"},
        {"HH:mm", "1230"},
        {"hh:mm a", "13:00 PM"},
        {"hh:mm a", "00:10 AM"},
        {"M/d", "3/5x"},
        {"EEE yyyy/MM/dd", "Mon 2015/03/05"},
        {"yyyyMMdd", "201535"},
        {"yyyy-MM-dd HH:mm:ss", "2015-03-05 09:07"},
        {"yyyy/MM/dd", "2999/01/01"},
        {"yyyy/MM/dd", "1500/01/01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDate(c.text, c.pattern), std::nullopt) << c.pattern << " \"" << c.text << '"';
}

TEST_F(DatesTest, FollowsTheProcessZone) {
    useZone("America/New_York");
    EXPECT_EQ(formatDate(at(march5), "yyyy-MM-dd HH:mm:ss"), "2015-03-04 20:07:03");
    EXPECT_EQ(parseDate("2015-03-04 20:07:03", "yyyy-MM-dd HH:mm:ss"), at(march5));
    // The nights the clocks change: a time they skip reads as the offset before the change has it
    // (02:30 EST is 03:30 EDT); a time they pass twice is one of the two.
    EXPECT_EQ(parseDate("2015-03-08 02:30:00", "yyyy-MM-dd HH:mm:ss"), at(1425799800));
    const auto twice = parseDate("2015-11-01 01:30:00", "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(twice);
    // The repeated hour may parse to either of its two instants, one hour apart.
    EXPECT_TRUE(*twice == at(1446355800) || *twice == at(1446359400));
    useZone("UTC");
    EXPECT_EQ(formatDate(at(0), "yyyy/MM/dd HH:mm:ss"), "1970/01/01 00:00:00");
    EXPECT_EQ(formatDate(at(-1), "yyyy/MM/dd HH:mm:ss"), "1969/12/31 23:59:59");
    // Negative second counts work in both directions.
    EXPECT_EQ(parseDate("1969/12/31 23:59:59", "yyyy/MM/dd HH:mm:ss"), at(-1));
}

TEST_F(DatesTest, FormatThenParseRoundTrips) {
    // Each instant formatted with the full pattern parses back to the same instant.
    for (const long long when : {0LL, march5, 1700000000LL, 4102444799LL}) {
        const std::string text = formatDate(at(when), "yyyy-MM-dd HH:mm:ss");
        EXPECT_EQ(parseDate(text, "yyyy-MM-dd HH:mm:ss"), at(when)) << text;
    }
}

} // namespace
} // namespace core
