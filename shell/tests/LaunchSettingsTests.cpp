/*
 * Checks the mapping of preferred languages to codes and of version strings to numbers, the
 * settings LaunchSettings::write leaves behind at start, and how RemoteNotificationPayload reads
 * well-formed and malformed JSON. Only the settings test runs under the TemporaryHome fixture; the
 * other tests touch no stored state.
 */
#include "platform/core/UserSettings.h"
#include "platform/core/tests/TemporaryHome.h"
#include "shell/LaunchSettings.h"
#include "shell/RemoteNotificationPayload.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using LaunchSettingsTest = core::testing::TemporaryHome;

// Only "zh-Hans…" maps to "2", "zh-Hant…" and "zh-HK" map to "3", and "en…" maps to "1". Other
// languages and the empty string get no code, and "enx" shows that the letters "en" at the start
// are not enough.
TEST(LaunchSettingsLanguage, MapsPreferredLanguagesToCodes) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"zh-Hans-CN", "2"},  {"zh-Hans", "2"},    {"zh-Hant", "3"},        {"zh-Hant-CN", "3"},
        {"zh-HK", "3"},       {"en", "1"},         {"en-CN", "1"},          {"en-US", "1"},
        {"zh-Hans-US", "2"},  {"zh-Hant-TW", "3"}, {"fr-FR", std::nullopt}, {"", std::nullopt},
        {"enx", std::nullopt}};
    for (const auto& [language, code] : cases)
        EXPECT_EQ(LaunchSettings::languageCode(language), code) << language;
}

TEST(LaunchSettingsVersion, JoinsTheThreeNumbers) {
    const std::vector<std::pair<std::string, long long>> cases{
        {"2.1.5", 20105}, {"1.10.0", 11000}, {"1.2", 10200},    {"3", 30000},
        {"", 0},          {"x.y.z", 0},      {"1.0.0.9", 10000}};
    for (const auto& [version, number] : cases)
        EXPECT_EQ(LaunchSettings::versionNumber(version), number) << version;
}

// The values preset to "0" must come out as "1", and a timezone that is already set must be kept.
TEST_F(LaunchSettingsTest, WritesTheStartSettings) {
    core::UserSettings& defaults = core::UserSettings::shared();
    defaults.set("passType", "0");
    defaults.set("Type2", "0");
    defaults.set("currentTimezone", "8");
    // "zh-HK" comes first, so the phone language becomes "3", and "1.10.0" is stored as 11000.
    LaunchSettings::write({"zh-HK", "en"}, "1.10.0");
    EXPECT_EQ(defaults.string("passType"), "1");
    EXPECT_EQ(defaults.string("Type2"), "1");
    EXPECT_EQ(defaults.string("Type3"), "1");
    EXPECT_EQ(defaults.string("Type9"), "1");
    EXPECT_EQ(defaults.string("goSowMain"), "1");
    EXPECT_EQ(defaults.integer("loginType"), 1);
    EXPECT_EQ(defaults.string("currentLanguage_phone"), "3");
    EXPECT_EQ(defaults.string("currentVersion"), "11000");
    EXPECT_EQ(defaults.string("currentTimezone"), "8");

    defaults.set("currentTimezone", "");
    // An empty timezone is filled with "1". A list that maps to no code keeps the language code
    // already stored.
    LaunchSettings::write({"fr-FR"}, "1.0.0");
    EXPECT_EQ(defaults.string("currentTimezone"), "1");
    EXPECT_EQ(defaults.string("currentLanguage_phone"), "3"); // kept

    defaults.remove("currentLanguage_phone");
    LaunchSettings::write({"fr-FR"}, "1.0.0");
    EXPECT_EQ(defaults.string("currentLanguage_phone"), "1"); // never missing
}

// Content holds the type, then the device id, then "requesterId,requesterName" split at the comma.
// The badge string "4" is read as the number 4.
TEST(RemoteNotificationPayloadParse, ReadsWellFormedAndToleratesTheRest) {
    const auto full = RemoteNotificationPayload::parse(
        nlohmann::json::parse(R"({"aps":{"alert":"Hi","badge":"4"},"Content":[2,"2001","1005,Grandma"]})"));
    EXPECT_EQ(full.alert, "Hi");
    EXPECT_EQ(full.badge, 4);
    EXPECT_EQ(full.typeCode(), 2);
    EXPECT_EQ(full.deviceId, "2001");
    EXPECT_EQ(full.requesterId(), "1005");
    EXPECT_EQ(full.requesterName(), "Grandma");

    // A root that is not an object, Content given as a string, object or one-element array, and
    // aps fields of the wrong type all give no type, an empty alert and a zero badge.
    for (const char* text : {R"({})", R"([1,2,3])", R"({"Content":"2,2001"})", R"({"Content":[3]})",
                             R"({"aps":"x","Content":{"a":1}})", R"({"aps":{"alert":5,"badge":[1]}})"}) {
        const auto parsed = RemoteNotificationPayload::parse(nlohmann::json::parse(text));
        EXPECT_FALSE(parsed.type.has_value()) << text;
        EXPECT_EQ(parsed.alert, "") << text;
        EXPECT_EQ(parsed.badge, 0) << text;
    }
    const auto noName =
        RemoteNotificationPayload::parse(nlohmann::json::parse(R"({"Content":["2",[1],"1005"]})"));
    EXPECT_EQ(noName.deviceId, "");
    EXPECT_EQ(noName.requesterId(), "1005");
    EXPECT_EQ(noName.requesterName(), "");
}

} // namespace
