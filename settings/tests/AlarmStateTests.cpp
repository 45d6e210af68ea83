/*
 * Checks AlarmState on its own, with the texts in zh-Hans. The tests cover how a stored weekAlarm
 * value becomes the row's switch, day digits and day text, and how an empty time reads as
 * midnight. They also check that a confirmed edit is shown and sent until the state is given to
 * another watch. belongTo ties the state to a bind number, and row() both answers the row and
 * fills the alarm's pendingDigits, so each test calls row() before reading alarm().
 */
#include "platform/core/Localization.h"
#include "platform/core/tests/TemporaryHome.h"
#include "settings/AlarmState.h"

#include <gtest/gtest.h>

namespace {

class AlarmStateTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // Day names depend on the language, so it is set here and put back to en in TearDown for
        // the tests that follow.
        core::Localization::setLanguage("zh-Hans");
        state.reset();
        state.belongTo(std::string("860000000000001"));
    }
    void TearDown() override {
        core::Localization::setLanguage("en");
        TemporaryHome::TearDown();
    }

    AlarmState state;
};

TEST_F(AlarmStateTest, EachStoredFormShowsAndSendsTheSameDays) {
    struct Case {
        std::optional<std::string> stored;
        bool on;
        const char* digits;
        const char* days;
        const char* sent;
    };
    // Traced forms: 1:135 is on with digits 135. A bare 1 is on with no digits and sends 1:.
    // Empty, absent and 0:0 all take the placeholder digit 0, show the custom text and send 0:0.
    const Case cases[] = {
        {"1:135", true, "135", " 周一 周三 周五", "1:135"},
        {"0:", false, "", "", "0:"},
        {"", false, "0", "自定义", "0:0"},
        {std::nullopt, false, "0", "自定义", "0:0"},
        {"1", true, "", "", "1:"},
        {"0:0", false, "0", "自定义", "0:0"},
        {"1:246", true, "246", " 周二 周四 周六", "1:246"},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset state, so no digits from the case before are read.
        state.reset();
        DeviceSetModel record;
        record.weekAlarm1 = c.stored;
        const AlarmState::Row row = state.row(0, record);
        const std::string label = c.stored.value_or("(absent)");
        EXPECT_EQ(row.on, c.on) << label;
        EXPECT_EQ(state.alarm(0).pendingDigits.value_or("?"), c.digits) << label;
        EXPECT_EQ(row.days, c.days) << label;
        // The sent text is the on-flag, a colon, then the pending digits.
        EXPECT_EQ(AlarmValues::weekAlarmText(row.on, *state.alarm(0).pendingDigits), c.sent) << label;
    }
}

TEST_F(AlarmStateTest, StoredTimesWithoutAValueAreMidnight) {
    DeviceSetModel record;
    record.alarm1 = "06:50";
    record.alarm2 = "";
    // (null) is read as no value, like the empty string, and so shows and sends midnight.
    record.alarm3 = "(null)";
    EXPECT_EQ(state.row(0, record).time, "06:50");
    EXPECT_EQ(state.row(1, record).time, "00:00");
    EXPECT_EQ(state.row(2, record).time, "00:00");
    EXPECT_EQ(state.timeToSend(2, record), "00:00");
}

TEST_F(AlarmStateTest, AConfirmedEditIsShownAndSentUntilAnotherWatchTakesTheState) {
    DeviceSetModel record;
    record.weekAlarm1 = "1:12345";
    record.alarm1 = "06:50";
    state.row(0, record);
    AlarmState::Alarm& alarm = state.alarm(0);
    alarm.edited = true;
    alarm.pendingTime = "07:30";
    alarm.pendingDigits = "15";
    alarm.editorDayText = AlarmValues::editorDayText(WeekdayDigits::days("15"));
    // A confirmed edit puts the editor's day text and time in the row, and its time is the one
    // sent.
    EXPECT_EQ(state.row(0, record).days, "周一  周五  ");
    EXPECT_EQ(state.row(0, record).time, "07:30");
    EXPECT_EQ(state.timeToSend(0, record), "07:30");

    // A confirm without a day sends no day, as the row shows none.
    alarm.pendingDigits = "";
    alarm.editorDayText = "";
    EXPECT_EQ(state.row(0, record).days, "");
    EXPECT_EQ(state.alarm(0).pendingDigits, "");

    // Giving the state to another watch drops the pending edit, so the row shows the record again
    // and the digits are reread from it.
    state.belongTo(std::string("860000000000002"));
    EXPECT_FALSE(state.alarm(0).pendingTime);
    EXPECT_FALSE(state.alarm(0).edited);
    EXPECT_EQ(state.row(0, record).time, "06:50");
    EXPECT_EQ(state.alarm(0).pendingDigits, "12345");
}

} // namespace
