/*
 * Tests of the JSON helpers: the text a key's value gives, the integer it gives, and which texts
 * parse as a JSON object, with a nesting bound the test's name requires to be checked before
 * parsing.
 */
#include "platform/net/Json.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(Json, TextOfEachKindOfValue) {
    const json document = json::parse(R"({"s": "abc", "e": "", "i": 42, "n": -7, "u": 18446744073709551615,
        "f": 22.5431, "w": 3.0, "t": true, "b": false, "z": null, "a": [1, "x"], "o": {"k": 1}})");
    // Booleans read as "1" and "0", and a whole-valued float keeps its ".0". The largest unsigned
    // 64-bit value is written in full, and arrays and objects come back as compact JSON. Null and
    // an absent key both give no text.
    const struct {
        const char* key;
        std::optional<std::string> text;
    } cases[] = {
        {"s", "abc"},
        {"e", ""},
        {"i", "42"},
        {"n", "-7"},
        {"u", "18446744073709551615"},
        {"f", "22.5431"},
        {"w", "3.0"},
        {"t", "1"},
        {"b", "0"},
        {"z", std::nullopt},
        {"a", R"([1,"x"])"},
        {"o", R"({"k":1})"},
        {"missing", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(net::jsonText(document, item.key), item.text) << item.key;
}

TEST(Json, IntegersFromNumbersAndNumericTexts) {
    const json document = json::parse(R"({"n": 3, "s": "12", "lead": " 7x", "f": 2.9, "t": true, "x": "abc",
        "a": [], "z": null})");
    EXPECT_EQ(net::jsonInteger(document, "n"), 3);
    EXPECT_EQ(net::jsonInteger(document, "s"), 12);
    // A text is read as a leading number: " 7x" skips the space and stops at "x", giving 7, while
    // "abc" gives 0; a float is cut toward zero, so 2.9 gives 2.
    EXPECT_EQ(net::jsonInteger(document, "lead"), 7);
    EXPECT_EQ(net::jsonInteger(document, "f"), 2);
    EXPECT_EQ(net::jsonInteger(document, "t"), 1);
    EXPECT_EQ(net::jsonInteger(document, "x"), 0);
    EXPECT_EQ(net::jsonInteger(document, "a"), 0);
    EXPECT_EQ(net::jsonInteger(document, "z"), 0);
    EXPECT_EQ(net::jsonInteger(document, "missing"), 0);
    // A number past the range of long long, here 1e300, gives its largest value.
    EXPECT_EQ(net::jsonInteger(json(1e300)), std::numeric_limits<long long>::max());
}

TEST(Json, OnlyAnObjectParses) {
    EXPECT_TRUE(net::parseJsonObject(R"({"Code": 1})").has_value());
    // The empty text, any top-level value but an object, an unfinished object and text after the
    // closing brace all fail.
    for (const char* text : {"", "[1]", "\"text\"", "1", "null", "{", "{\"a\":}", "{} trailing", "garbage"})
        EXPECT_FALSE(net::parseJsonObject(text).has_value()) << text;
}

TEST(Json, DeepNestingIsRefusedBeforeParsing) {
    // 100000 nested arrays, each closed, so the text is well formed and only its depth is refused.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(net::parseJsonObject(deep).has_value());
    // Brackets inside strings do not count.
    const std::string inString = "{\"a\":\"" + std::string(1000, '[') + "\"}";
    EXPECT_TRUE(net::parseJsonObject(inString).has_value());
}

} // namespace
