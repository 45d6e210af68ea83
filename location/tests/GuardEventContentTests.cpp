/*
 * Checks how GuardEventContent reads an event's content. read splits a comma-separated string into
 * presence, a numeric status (0 when the first field is no number), a text, and a position kept
 * only when the last two fields are both numbers. lastRoadStay and lastRoadStayTime keep only the
 * last of the "-"-separated entries. Each table row runs under its content as the trace.
 */
#include "location/GuardEventContent.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct ContentCase {
    const char* content;
    bool present;
    long long status;
    const char* text;
    std::optional<GuardEventContent::Position> position;
};

TEST(GuardEventContentTest, FieldsStatusTextAndPosition) {
    const std::vector<ContentCase> cases = {
        {"", false, 0, "", std::nullopt},
        {"2", true, 2, "", std::nullopt},
        {"2,Arrived", true, 2, "Arrived", std::nullopt},
        {"1,Late,22.54,114.05", true, 1, "Late", GuardEventContent::Position{"22.54", "114.05"}},
        {"x,Odd", true, 0, "Odd", std::nullopt},
        {"1,Stay,22.54", true, 1, "Stay", std::nullopt},
        // Not two numbers: no position to look up.
        {"1,Stay,22.54,", true, 1, "Stay", std::nullopt},
        {"1,Stay,north,east", true, 1, "Stay", std::nullopt},
        {"1,Stay,22.54,114.05x", true, 1, "Stay", std::nullopt},
    };
    for (const ContentCase& row : cases) {
        SCOPED_TRACE(row.content);
        const GuardEventContent event = GuardEventContent::read(row.content);
        EXPECT_EQ(event.present, row.present);
        EXPECT_EQ(event.status, row.status);
        EXPECT_EQ(event.text, row.text);
        EXPECT_EQ(event.position, row.position);
    }
}

TEST(GuardEventContentTest, TheLastRoadStayAndItsTime) {
    // Split at "-", this gives three entries; only the last, "1,c,22.3,114.3", is read, so the
    // stay without a position in between does not matter.
    const auto last = GuardEventContent::lastRoadStay("1,a,22.1,114.1-1,b-1,c,22.3,114.3");
    EXPECT_EQ(last.text, "c");
    EXPECT_EQ(last.position, (GuardEventContent::Position{"22.3", "114.3"}));
    EXPECT_EQ(GuardEventContent::lastRoadStayTime("16:50-17:05-17:30"), "17:30");
    EXPECT_EQ(GuardEventContent::lastRoadStayTime("17:30"), "17:30");
    EXPECT_FALSE(GuardEventContent::lastRoadStay("").present);
    // A negative longitude is cut apart at its "-": what is left is no position.
    const auto cut = GuardEventContent::lastRoadStay("1,far,33.9,-151.2");
    // The last entry is "151.2" alone: no text and no pair of numbers.
    EXPECT_EQ(cut.text, "");
    EXPECT_FALSE(cut.position);
}

} // namespace
