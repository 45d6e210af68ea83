/*
 * Tests how Localization reads .strings tables written into a temporary resources folder, and that
 * a lookup falls back to the key itself. It also covers how language codes map to the three
 * shipped tables and how preferred languages come from configuration before LANGUAGE and LANG. Two
 * tests read the shipped tables under Paths::resources directly, to check that each language has a
 * key and names no key twice.
 */
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/Paths.h"
#include "platform/core/tests/TemporaryHome.h"

#include <fstream>
#include <map>
#include <regex>

namespace core {
namespace {

class LocalizationTest : public testing::TemporaryHome {
protected:
    // useTable writes the table and points QUORVANE_RESOURCES at it before setting the language.
    // An ASSERT here returns only from this helper, not from the calling test.
    void useTable(const std::string& language, const std::string& text) {
        ASSERT_TRUE(writeFileAtomically(home() / "res" / "localization" / (language + ".strings"), text));
        ::setenv("QUORVANE_RESOURCES", (home() / "res").c_str(), 1);
        Localization::setLanguage(language);
    }
};

TEST_F(LocalizationTest, LooksUpKeysAndFallsBackToTheKey) {
    useTable("en", R"(/* A header
   over two lines with "quotes" and ; */
"ok" = "OK";
// a line comment with "key" = "value";
"quote" = "Say \"hi\"\\now";   "lines" = "one\ntwo";
"spaced"="no blanks";
"unicode" = "宝贝 😀";
"broken" = "missing semicolon"
"after" = "read again";
"duplicate" = "first";
"duplicate" = "second";
)");
    EXPECT_EQ(localized("ok"), "OK");
    EXPECT_EQ(localized("quote"), "Say \"hi\"\\now");
    EXPECT_EQ(localized("lines"), "one\ntwo");
    EXPECT_EQ(localized("spaced"), "no blanks");
    EXPECT_EQ(localized("unicode"), "宝贝 😀");
    // "key" appears only inside a line comment, so a fallback to the key shows that comment text
    // is not read as an entry.
    EXPECT_EQ(localized("key"), "key");
    // When a key is listed twice, the later line's text is the one kept.
    EXPECT_EQ(localized("duplicate"), "second");
    EXPECT_EQ(localized("not_there"), "not_there");
    EXPECT_EQ(localized("broken"), "broken") << "an unreadable entry is skipped, not half-read";
}

TEST_F(LocalizationTest, AMissingOrTruncatedTableAnswersKeys) {
    // "b" opens a string that the text never closes, yet "a" before it must still be found.
    useTable("zh-Hant", R"("a" = "甲"; "b" = "unterminated)");
    EXPECT_EQ(localized("a"), "甲");
    EXPECT_EQ(localized("b"), "b");
    ::setenv("QUORVANE_RESOURCES", (home() / "nowhere").c_str(), 1);
    // The resources now point at a folder with no tables, so every lookup gives back its key.
    Localization::setLanguage("zh-Hans");
    EXPECT_EQ(localized("a"), "a");
}

TEST_F(LocalizationTest, ShippedTablesHaveTheSameKeyInEveryLanguage) {
    Localization::setLanguage("en");
    const std::string english = localized("abnormal_login");
    Localization::setLanguage("zh-Hans");
    const std::string simplified = localized("abnormal_login");
    Localization::setLanguage("zh-Hant");
    const std::string traditional = localized("abnormal_login");
    for (const auto& text : {english, simplified, traditional})
        EXPECT_NE(text, "abnormal_login");
    EXPECT_NE(english, simplified);
    EXPECT_NE(simplified, traditional);
}

// The tables merge as a union of lines, so two branches that add one key leave it twice, and the
// later text silently wins.
TEST_F(LocalizationTest, ShippedTablesNameEveryKeyOnce) {
    // Matches a quoted key at the start of a line, with backslash escapes allowed inside, followed
    // by optional blanks and "=", and captures the key. Only the first entry on a line is seen.
    const std::regex entry(R"re(^"((?:[^"\\]|\\.)*)"\s*=)re");
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        std::ifstream table(Paths::resources() / "localization" / (std::string(language) + ".strings"));
        ASSERT_TRUE(table) << language;
        std::map<std::string, int> firstLine;
        std::string line;
        for (int number = 1; std::getline(table, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, entry))
                continue;
            // emplace keeps the first line number for a key. On a repeat, added is false and where
            // points at the earlier entry named in the message.
            const auto [where, added] = firstLine.emplace(match[1].str(), number);
            EXPECT_TRUE(added) << language << ".strings:" << number << ": " << match[1]
                               << " is already on line " << where->second;
        }
    }
}

TEST_F(LocalizationTest, LanguageCodesMapToTables) {
    const struct {
        const char* code;
        const char* table;
    } cases[] = {
        {"zh-Hans", "zh-Hans"},
        {"zh-Hans-CN", "zh-Hans"},
        {"zh-Hans-US", "zh-Hans"},
        {"zh-CN", "zh-Hans"},
        {"zh-SG", "zh-Hans"},
        {"zh_CN", "zh-Hans"},
        {"zh-Hant", "zh-Hant"},
        {"zh-Hant-TW", "zh-Hant"},
        {"zh-Hant-HK", "zh-Hant"},
        {"zh-TW", "zh-Hant"},
        {"zh-HK", "zh-Hant"},
        {"zh-MO", "zh-Hant"},
        {"zh", "en"},
        {"zh-Hansx", "en"},
        {"en", "en"},
        {"en-US", "en"},
        {"fr-FR", "en"},
        {"", "en"},
        {"../../etc/passwd", "en"},
    };
    // Script or region subtags pick the Simplified or Traditional table. A bare "zh", a near miss
    // like "zh-Hansx", an empty code and a path-like code all map to en.
    for (const auto& c : cases)
        EXPECT_EQ(Localization::tableForLanguage(c.code), c.table) << '"' << c.code << '"';
}

TEST_F(LocalizationTest, PreferredLanguagesFromConfigurationThenEnvironment) {
    // Before any setting is made, the expected list is just en.
    EXPECT_EQ(Localization::preferredLanguages(), (std::vector<std::string>{"en"}));
    ::setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(Localization::preferredLanguages(), (std::vector<std::string>{"en"}));
    ::setenv("LANG", "zh_CN.UTF-8", 1);
    // A locale such as zh_CN.UTF-8 loses its codeset and has its underscore turned into a hyphen,
    // giving zh-CN.
    EXPECT_EQ(Localization::preferredLanguages(), (std::vector<std::string>{"zh-CN"}));
    ::setenv("LANGUAGE", "zh_TW:en_GB@euro:", 1);
    // LANGUAGE takes over from LANG. Its colon-separated entries are converted the same way, the
    // @euro modifier is dropped and the empty last entry is ignored.
    EXPECT_EQ(Localization::preferredLanguages(), (std::vector<std::string>{"zh-TW", "en-GB"}));

    Configuration configured;
    configured.preferredLanguages = {"zh-Hant-HK", "en"};
    Configuration::set(configured);
    // A configured list wins over both environment variables, exactly as it was given.
    EXPECT_EQ(Localization::preferredLanguages(), configured.preferredLanguages);
}

} // namespace
} // namespace core
