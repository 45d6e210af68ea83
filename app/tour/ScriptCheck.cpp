/*
 * Judges each text on screen for a script that does not fit the screen's language. A text first
 * loses what may stand as it is: Chinese dates when the design fixes them, then what the person
 * typed, the design's fixed Chinese and the simulated service's places, longest first, each left
 * as a space. The remainder is decoded from UTF-8 into code points, and misfit names the mismatch,
 * if any. wrongScriptFindings collects one sentence per distinct finding, quoting the whole
 * original text.
 */
#include "app/tour/ScriptCheck.h"

#include "app/tour/SimplifiedOnly.h"
#include "app/tour/TraditionalOnly.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <array>
#include <regex>
#include <string_view>

namespace {

// Runs of digits followed in turn by 年, 月 and 日. They are removed only when fixed.chineseDates is
// set.
const std::regex kFixedChineseDate("[0-9]+年[0-9]+月[0-9]+日");

// The simulated service's names and addresses, in the simplified Chinese it sends them in whatever
// the language: its gazetteer's places (which the application runs together into one address) and
// its demo account's home and school addresses.
constexpr std::array kSimulatorsPlaces{
    "广东省",       "深圳市",     "福田区", "罗湖区",     "东城区",    "黄浦区",   "北京市",   "上海市",
    "深南大道",     "莲花路",     "花园街", "东门路",     "长安街",    "南京东路", "市民中心", "莲花山公园",
    "深圳中心书城", "莲花北市场", "松园",   "花园小学",   "东门广场",  "东门老街", "东门桥",   "天安门",
    "国家博物馆",   "人民广场",   "外滩",   "莲花路12号", "莲花路3号", "莲花路8号"};

// An English sentence: this many words of two letters or more, in a text without Chinese.
constexpr int kSentenceWords = 2;

// The lead byte gives the sequence length, at least 1, so the loop always advances. Masking with
// 0x7F >> length keeps the lead's payload bits, and each continuation byte adds six more. For 中,
// whose bytes are E4 B8 AD: E4 & 0x0F = 0x4, then 0x4 << 6 | 0x38 = 0x138, then 0x138 << 6 | 0x2D
// = 0x4E2D. A sequence cut off by the end of the text keeps only the bits read.
std::u32string decoded(std::string_view utf8) {
    std::u32string characters;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = std::max<std::size_t>(1, core::utf8SequenceLength(lead));
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t more = 1; more < length && at + more < utf8.size(); ++more)
            c = (c << 6) | (static_cast<unsigned char>(utf8[at + more]) & 0x3F);
        characters.push_back(c);
        at += length;
    }
    return characters;
}

// A character of the basic multilingual plane, as UTF-8.
std::string encoded(char32_t c) {
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    if (c < 0x800)
        return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// Covers only the unified ideographs block and extension A, so Chinese punctuation such as 。 does
// not by itself make a text Chinese.
bool isChinese(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}

bool isLatinLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// An empty part would match at every position, so it is skipped. Each match becomes one space, so
// the text on its two sides does not run together into one word.
void leaveOut(std::string& text, std::string_view part) {
    if (part.empty())
        return;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.replace(at, part.size(), " ");
}

// The text less what is shown as it is, the longest parts first.
std::string ownWording(const std::string& shown, const std::vector<std::string>& typed,
                       const FixedChinese& fixed) {
    std::string text = fixed.chineseDates ? std::regex_replace(shown, kFixedChineseDate, " ") : shown;
    // Sorting longest first lets 莲花路12号 go out whole before 莲花路 could split it and leave 12号
    // behind.
    std::vector<std::string_view> parts(typed.begin(), typed.end());
    parts.insert(parts.end(), fixed.texts.begin(), fixed.texts.end());
    parts.insert(parts.end(), kSimulatorsPlaces.begin(), kSimulatorsPlaces.end());
    std::ranges::sort(parts, [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (std::string_view part : parts)
        leaveOut(text, part);
    return text;
}

int englishWords(const std::u32string& text) {
    int words = 0;
    int letters = 0;
    // The appended space closes the last run. An apostrophe extends a word only once a letter has
    // begun it, so don't is one word; a lone letter is not counted.
    for (const char32_t c : text + U' ') {
        if (isLatinLetter(c) || (letters > 0 && c == U'\'')) {
            ++letters;
            continue;
        }
        words += letters >= 2;
        letters = 0;
    }
    return words;
}

// Returns why the text misfits, or an empty string. Only the English screen rejects Chinese
// outright; any language other than "en" that gets past the two Chinese checks reaches the last
// line.
std::string misfit(const std::u32string& text, const std::string& language) {
    const bool chinese = std::ranges::any_of(text, isChinese);
    if (language == "en")
        return chinese ? "is Chinese on an English screen" : "";
    if (chinese && language == "zh-Hant") {
        if (const auto found = std::ranges::find_if(text, isSimplifiedOnly); found != text.end())
            return "writes " + encoded(*found) +
                   ", which only simplified Chinese writes, on a traditional Chinese screen";
    }
    if (chinese && language == "zh-Hans") {
        if (const auto found = std::ranges::find_if(text, isTraditionalOnly); found != text.end())
            return "writes " + encoded(*found) +
                   ", which only traditional Chinese writes, on a simplified Chinese screen";
    }
    // A text with any Chinese in it is never an English sentence. "OK" is one word and passes;
    // "Sign in" makes two and is reported.
    return !chinese && englishWords(text) >= kSentenceWords ? "is an English sentence on a Chinese screen"
                                                            : "";
}

} // namespace

std::vector<std::string> wrongScriptFindings(const std::vector<std::string>& texts,
                                             const std::string& language,
                                             const std::vector<std::string>& typed,
                                             const FixedChinese& fixed) {
    std::vector<std::string> found;
    for (const std::string& text : texts) {
        // The finding quotes the text as shown, before its allowed parts were taken out. A text
        // shown twice is reported once, in first-seen order.
        const std::string why = misfit(decoded(ownWording(text, typed, fixed)), language);
        if (!why.empty() && std::ranges::find(found, "script: \"" + text + "\" " + why) == found.end())
            found.push_back("script: \"" + text + "\" " + why);
    }
    return found;
}
