/*
 * Pure functions that turn UTF-8 texts, peak power, durations and timestamps into the counts and
 * picture names the chat draws; the two text counts decode through forEachCodePoint, which accepts
 * any bytes.
 */
#include "messages/ChatTexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace chat {

namespace {

constexpr double kOwnBubbleRightInset = 50;

// The code points of UTF-8 text; a malformed byte counts as one code point of its own value.
template <typename Visit> void forEachCodePoint(std::string_view utf8, Visit visit) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte's high bits, e.g. 0xE4 (1110 0100) gives 3;
        // continuation bytes and 0xF8 and above fall through to 1.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 1;
        // A sequence cut off by the end of the text yields its lead byte as a code point and
        // advances one byte.
        if (length == 1 || i + length > utf8.size()) {
            visit(static_cast<std::uint32_t>(lead));
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits; "中" (E4 B8 AD) gives 0x4, then 0x138, then
        // 0x4E2D.
        std::uint32_t point = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        visit(point);
        i += length;
    }
}

int nonZeroBytes(std::uint32_t unit) {
    // Counts the non-zero bytes of one 16-bit unit: 0x4E2D gives 2, 0x4E00 and 0x0041 give 1.
    return ((unit & 0xFF) != 0 ? 1 : 0) + ((unit >> 8) != 0 ? 1 : 0);
}

} // namespace

std::size_t utf16Units(std::string_view utf8) {
    std::size_t units = 0;
    // Code points past U+FFFF take a surrogate pair in UTF-16, so they count 2.
    forEachCodePoint(utf8, [&](std::uint32_t point) { units += point > 0xFFFF ? 2 : 1; });
    return units;
}

long long textMessageLength(std::string_view utf8) {
    long long count = 0;
    forEachCodePoint(utf8, [&](std::uint32_t point) {
        if (point > 0xFFFF) {
            // Split into the surrogate pair; U+1F600 gives 0xD83D (2 bytes) and 0xDE00 (1),
            // counting 3.
            const std::uint32_t value = point - 0x10000;
            count += nonZeroBytes(0xD800 + (value >> 10)) + nonZeroBytes(0xDC00 + (value & 0x3FF));
        } else {
            count += nonZeroBytes(point);
        }
    });
    return count;
}

std::string recordLevelImage(double peakDb) {
    static constexpr std::array<double, 12> kBounds = {0.06, 0.13, 0.20, 0.27, 0.34, 0.41,
                                                       0.48, 0.55, 0.62, 0.69, 0.76, 0.83};
    // Turns dB into linear amplitude: 0 dB is 1.0, past every bound, so frame 14; -20 dB is 0.1,
    // first under 0.13, so frame 3; minus infinity gives 0 and frame 1.
    const double level = std::pow(10.0, 0.05 * peakDb);
    int frame = 14;
    if (level <= 0) {
        frame = 1;
    } else {
        for (std::size_t i = 0; i < kBounds.size(); ++i) {
            if (level <= kBounds[i]) {
                frame = static_cast<int>(i) + 2;
                break;
            }
        }
    }
    char name[32];
    // The frame is zero-padded to two digits, so frame 3 names "record_animate_03.png".
    std::snprintf(name, sizeof name, "record_animate_%02d.png", frame);
    return name;
}

std::optional<VoiceBubble> voiceBubble(long long seconds, bool own, double screenWidth) {
    struct Row {
        long long upTo;
        double ownInset, ownWidth, receivedWidth;
        int picture;
    };
    static constexpr Row kRows[] = {
        {2, 104, 64, 64, 1},    {4, 114, 104, 74, 2},   {7, 124, 144, 84, 3},
        {10, 144, 184, 104, 4}, {15, 154, 214, 114, 5},
    };
    if (seconds < 1 || seconds > 15)
        return std::nullopt;
    // The first row whose bound reaches the length wins: 5 s falls in the 7 s row, picture 3, a
    // received bubble 84 wide at x 64.
    for (const Row& row : kRows) {
        if (seconds <= row.upTo) {
            const std::string image = (own ? "send_" : "reply_") + std::to_string(row.picture);
            // The longer own bubbles would run past the screen's edge from their left edge: every own
            // bubble ends left of the sender's picture instead.
            const double ownX =
                std::min(screenWidth - row.ownInset, screenWidth - kOwnBubbleRightInset - row.ownWidth);
            return own ? VoiceBubble{ownX, row.ownWidth, image} : VoiceBubble{64, row.receivedWidth, image};
        }
    }
    return std::nullopt;
}

std::optional<std::string> textBubbleImage(std::size_t units, bool own) {
    if (units == 0)
        return std::nullopt;
    // Bounds are inclusive: 4 units picks "3", 13 picks "msg_5".
    const char* suffix = units <= 3    ? "2"
                         : units <= 5  ? "3"
                         : units <= 12 ? "msg_4"
                         : units <= 24 ? "msg_5"
                                       : "msg_6";
    return std::string(own ? "send_" : "reply_") + suffix;
}

std::string shownTime(std::string_view createTime) {
    // Starting at 0, substr cannot throw; the count is clamped to the view's length.
    return std::string(createTime.substr(0, 16));
}

} // namespace chat
