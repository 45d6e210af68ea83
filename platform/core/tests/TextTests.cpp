/*
 * Table-driven checks of the core text helpers. They cover lenient number parsing that saturates
 * on overflow, shortest round-trip number formatting, hex and MD5, and UTF-8 measuring where each
 * invalid byte counts as one unit, plus split, join and trim.
 */
#include "platform/core/Text.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace core {
namespace {

// Leading whitespace is skipped, a sign must touch the digits ("- 5" gives 0), and reading stops
// at the first non-digit, so "3.9" gives 3 and "1e5" gives 1. One past LLONG_MAX, or any larger
// magnitude, clamps to LLONG_MAX or LLONG_MIN.
TEST(Text, LeadingIntegerReadsLeniently) {
    const struct {
        const char* text;
        long long expected;
    } cases[] = {
        {" 12ab", 12},
        {"-3", -3},
        {"x", 0},
        {"", 0},
        {"+7", 7},
        {"\t\n 42", 42},
        {"0012", 12},
        {"- 5", 0},
        {"3.9", 3},
        {"1e5", 1},
        {"9223372036854775807", LLONG_MAX},
        {"9223372036854775808", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"-99999999999999999999", LLONG_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingInteger(c.text), c.expected) << '"' << c.text << '"';
}

// An exponent with no digits is dropped, so "2e" and "2e+" read as 2. A comma ends the number, so
// "1,5" gives 1. Out-of-range magnitudes clamp to ±DBL_MAX rather than becoming infinity.
TEST(Text, LeadingDoubleReadsLeniently) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {" 1.5kg", 1.5}, {"-0.25", -0.25},   {".5", 0.5},          {"5.", 5.0},          {"x", 0.0},
        {"", 0.0},       {"+2e3", 2000.0},   {"2e", 2.0},          {"2e+", 2.0},         {"1,5", 1.0},
        {"-.", 0.0},     {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX}, {"22.5431", 22.5431},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingDouble(c.text), c.expected) << '"' << c.text << '"';
}

// A whole double still gets ".0" so that it reads back as a double ("2.0", "-0.0"). Very large
// values switch to exponent form ("1e+21"), with no point added.
TEST(Text, NumberTextIsShortestRoundTripWithAPoint) {
    EXPECT_EQ(numberText(42LL), "42");
    EXPECT_EQ(numberText(-7LL), "-7");
    EXPECT_EQ(numberText(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(numberText(1.5), "1.5");
    EXPECT_EQ(numberText(2.0), "2.0");
    EXPECT_EQ(numberText(-0.0), "-0.0");
    EXPECT_EQ(numberText(0.1), "0.1");
    EXPECT_EQ(numberText(114.0579), "114.0579");
    EXPECT_EQ(numberText(1e21), "1e+21");
    // Each value must survive from_chars exactly; 0.1 + 0.2 and 1/3 need all their digits, and
    // 5e-324 is the smallest subnormal.
    for (const double value : {0.1 + 0.2, 1.0 / 3.0, 123456.789, 5e-324, -1.7976931348623157e308}) {
        const std::string text = numberText(value);
        double readBack = 0;
        std::from_chars(text.data(), text.data() + text.size(), readBack);
        EXPECT_EQ(readBack, value) << text;
    }
}

// Output is lowercase two digits per byte, including bytes above 0x7f. Input may be uppercase. Odd
// length or any non-hex digit gives nullopt, while empty text gives an empty string.
TEST(Text, HexRoundTripsAndRejectsBadText) {
    EXPECT_EQ(hexText(""), "");
    EXPECT_EQ(hexText(std::string("\x00\x01\x7f\x80\xff", 5)), "00017f80ff");
    EXPECT_EQ(hexText("\x89PNG"), "89504e47");
    EXPECT_EQ(bytesFromHex("89504E47"), std::optional<std::string>("\x89PNG"));
    EXPECT_EQ(bytesFromHex(""), std::optional<std::string>(""));
    EXPECT_EQ(bytesFromHex("abc"), std::nullopt);
    EXPECT_EQ(bytesFromHex("zz"), std::nullopt);
    EXPECT_EQ(bytesFromHex("0g"), std::nullopt);
}

TEST(Text, Md5MatchesKnownDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // The const char* and std::string overloads must agree on the same bytes.
    EXPECT_EQ(md5Hex("13800138000"), md5Hex(std::string("13800138000")));
    EXPECT_EQ(md5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07") << "UTF-8 bytes";
    // Around the block's end: the length no longer fits after 55 bytes, a second block follows.
    const std::pair<std::size_t, const char*> lengths[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"}, {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& [length, digest] : lengths)
        EXPECT_EQ(md5Hex(std::string(length, 'a')), digest) << length << " bytes";
}

// Characters beyond the Basic Multilingual Plane, such as 😀, take two UTF-16 units; all others
// take one.
TEST(Text, Utf16LengthCountsUnitsAsThePhoneDoes) {
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("宝贝"), 2u);
    EXPECT_EQ(utf16Length("é"), 1u);
    EXPECT_EQ(utf16Length("😀"), 2u);
    EXPECT_EQ(utf16Length("a😀宝"), 4u);
    // Invalid bytes count one each: a lone continuation, a cut-off sequence, an overlong form, a surrogate.
    EXPECT_EQ(utf16Length("\x80"), 1u);
    EXPECT_EQ(utf16Length("\xe5\xae"), 2u);
    EXPECT_EQ(utf16Length("\xc0\xaf"), 2u);
    EXPECT_EQ(utf16Length("\xed\xa0\x80"), 3u);
    // 0xff is invalid and counts 1, and 宝 counts 1, giving 2.
    EXPECT_EQ(utf16Length("\xff宝"), 2u);
}

TEST(Text, Utf8ValidityRefusesEveryMalformedSequence) {
    for (const char* valid : {"", "abc", "宝贝", "a😀b"})
        EXPECT_TRUE(isValidUtf8(valid)) << valid;
    // The overlong "\xc0\xaf" and the encoded surrogate "\xed\xa0\x80" are refused even though
    // their lead bytes announce valid lengths.
    for (const char* invalid : {"\x80", "\xe5\xae", "\xc0\xaf", "\xed\xa0\x80", "ok\xff"})
        EXPECT_FALSE(isValidUtf8(invalid)) << invalid;
}

// Only the lead byte is read. Continuation bytes 0x80–0xBF and bytes from 0xF8 up give 1. 0xC0
// gives 2 and 0xF7 gives 4 even though no valid sequence starts with them.
TEST(Text, Utf8SequenceLengthReadsTheLeadByteAlone) {
    const struct {
        unsigned char lead;
        std::size_t expected;
    } cases[] = {
        {'a', 1},  {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xC3, 2}, {0xDF, 2}, {0xE0, 3},
        {0xE5, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF7, 4}, {0xF8, 1}, {0xFF, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8SequenceLength(c.lead), c.expected) << std::hex << int{c.lead};
}

// "a\xe5\xae" gives 2: the walk passes one continuation byte 0xae and stops at lead 0xe5.
// "\xe5\xae\xe5" gives 1 because its last byte is itself a lead. "\x80\x80" gives 2 with no lead
// at all.
TEST(Text, LastCharacterBytesWalksBackOverContinuationBytes) {
    const struct {
        const char* text;
        std::size_t expected;
    } cases[] = {
        {"", 0},         {"ab", 1},        {"a宝", 3},          {"b😀", 4},       {"aé", 2},
        {"\x80\x80", 2}, {"a\xe5\xae", 2}, {"\xe5\xae\xe5", 1}, {"\xff\x80", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastCharacterBytes(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Text, Utf16PrefixNeverSplitsACharacter) {
    EXPECT_EQ(utf16Prefix("爸爸妈妈爷爷奶奶", 4), "爸爸妈妈");
    // 😀 needs two units, and a limit of 3 leaves room for only one after "ab", so the emoji is
    // dropped whole.
    EXPECT_EQ(utf16Prefix("ab😀c", 3), "ab");
    EXPECT_EQ(utf16Prefix("ab😀c", 4), "ab😀");
    EXPECT_EQ(utf16Prefix("abc", 10), "abc");
    EXPECT_EQ(utf16Prefix("abc", 0), "");
    // Each invalid byte is one unit, so a limit of 1 keeps the lone 0xe5.
    EXPECT_EQ(utf16Prefix("\xe5\xae", 1), "\xe5");
}

// Empty fields between separators are kept, empty input gives one empty field, and an empty
// separator leaves the text whole.
TEST(Text, SplitJoinTrim) {
    EXPECT_EQ(split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(split("1-0-1", "-"), (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split("abc", ""), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(join({"1", "0", "1"}, "-"), "1-0-1");
    EXPECT_EQ(join({}, "-"), "");
    EXPECT_EQ(trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(trim(" \n "), "");
}

} // namespace
} // namespace core
