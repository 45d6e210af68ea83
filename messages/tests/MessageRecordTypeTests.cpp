/*
 * Table-driven tests pin two parsers: MessageRecordType::of, which turns a type code and the k4
 * flag into a kind, a title key and an icon image, and AlarmPosition::fromContent, which splits
 * alarm content into a latitude and a longitude string or gives nothing. Each row runs under
 * SCOPED_TRACE, so a failure names the input that caused it.
 */
#include "messages/AlarmPosition.h"
#include "messages/MessageRecordType.h"

#include <gtest/gtest.h>

namespace {

using Kind = MessageRecordType::Kind;

struct TypeCase {
    std::optional<std::string> type;
    bool k4;
    Kind kind;
    const char* titleKey;
    const char* icon;
};

TEST(MessageRecordTypeTest, EachCodeHasItsTitleAndIcon) {
    // The k4 flag changes only the title key, adding "_k4" for codes 2, 5 and 6, never the icon.
    // Codes 101, 150 and 199 give Alarm; 100 and 200 beside them, the unknown "1", the empty code
    // and an absent code all fall back to SchoolGuardian.
    const TypeCase cases[] = {
        {"2", false, Kind::BindingRequest, "ask_binding_watch", "bangding_watch"},
        {"2", true, Kind::BindingRequest, "ask_binding_watch_k4", "bangding_watch"},
        {"3", true, Kind::Agreed, "admin_agree", "agree_icon"},
        {"4", false, Kind::Refused, "admin_refuse", "dele_bangding_icon"},
        {"5", false, Kind::Updated, "watch_updata", "update_watch"},
        {"5", true, Kind::Updated, "watch_updata_k4", "update_watch"},
        {"6", false, Kind::WatchSynchronised, "watchInfo_Synchronous", "load_watch"},
        {"6", true, Kind::WatchSynchronised, "watchInfo_Synchronous_k4", "load_watch"},
        {"7", true, Kind::ContactsSynchronised, "concast_Synchronous", "book_watch"},
        {"10", false, Kind::ChildSynchronised, "baby_Synchronous", "baby_watch"},
        {"206", false, Kind::Announcement, "new_announcement", "gonggao_icon"},
        {"101", false, Kind::Alarm, "alarm_to_remind", "alert"},
        {"150", true, Kind::Alarm, "alarm_to_remind", "alert"},
        {"199", false, Kind::Alarm, "alarm_to_remind", "alert"},
        {"100", false, Kind::SchoolGuardian, "school_defend", "school_small_icon"},
        {"200", false, Kind::SchoolGuardian, "school_defend", "school_small_icon"},
        {"1", false, Kind::SchoolGuardian, "school_defend", "school_small_icon"},
        {"", false, Kind::SchoolGuardian, "school_defend", "school_small_icon"},
        {std::nullopt, false, Kind::SchoolGuardian, "school_defend", "school_small_icon"},
    };
    for (const auto& test : cases) {
        // An absent code is labelled "(absent)" and " k4" is appended, so rows that share a code
        // stay apart in the trace.
        SCOPED_TRACE(test.type.value_or("(absent)") + (test.k4 ? " k4" : ""));
        const auto type = MessageRecordType::of(test.type, test.k4);
        EXPECT_EQ(type.kind, test.kind);
        EXPECT_EQ(type.titleKey, test.titleKey);
        EXPECT_EQ(type.iconImage, test.icon);
    }
}

struct PositionCase {
    const char* content;
    std::optional<std::pair<std::string, std::string>> position;
};

TEST(AlarmPositionTest, ContentGivesTwoSignedNumbersOrNothing) {
    using Pair = std::pair<std::string, std::string>;
    // A minus both separates and signs: "-33.86--70.6" splits after "-33.86" and keeps "-70.6".
    // Text after the second number and a dash is ignored, but a trailing letter, a dot with no
    // digits after it, a comma separator or a missing second number rejects the whole content.
    const PositionCase cases[] = {
        {"22.54-114.05", Pair{"22.54", "114.05"}},
        {"-33.86-151.2", Pair{"-33.86", "151.2"}},
        {"-33.86--70.6", Pair{"-33.86", "-70.6"}},
        {"40.7--74", Pair{"40.7", "-74"}},
        {"22.54-114.05-extra", Pair{"22.54", "114.05"}},
        {"22-114", Pair{"22", "114"}},
        {"22.54", std::nullopt},
        {"22.54-", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"abc-def", std::nullopt},
        {"22.-114", std::nullopt},
        {"22.54-114.05x", std::nullopt},
        {"22.54,114.05", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.content);
        const auto position = AlarmPosition::fromContent(test.content);
        // ASSERT rather than EXPECT, so test.position is dereferenced only when both sides agree
        // that a position exists.
        ASSERT_EQ(position.has_value(), test.position.has_value());
        if (position) {
            EXPECT_EQ(position->latitude, test.position->first);
            EXPECT_EQ(position->longitude, test.position->second);
        }
    }
}

} // namespace
