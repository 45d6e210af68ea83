#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The measures and pictures of the chat's rows and its recording overlay.
namespace chat {

// The text's length in UTF-16 code units (what the 30-unit limit and the bubbles count).
std::size_t utf16Units(std::string_view utf8);
// The "length" a text message is sent with: the non-zero bytes of its UTF-16 form without a
// byte-order mark (a character below U+0100 counts 1, "中" 2, U+4E00 1).
long long textMessageLength(std::string_view utf8);

// The level meter's picture for the peak power in dB: "record_animate_01.png" to "_14.png".
std::string recordLevelImage(double peakDb);

// A voice bubble by its length in seconds: left edge, width and picture; none outside 1 to 15. An
// own bubble ends 50 points from the right edge, clear of the sender's picture.
struct VoiceBubble {
    double x;
    double width;
    std::string image;
};
std::optional<VoiceBubble> voiceBubble(long long seconds, bool own, double screenWidth);
// A text bubble's picture by the text's length in UTF-16 units; none for an empty text.
std::optional<std::string> textBubbleImage(std::size_t units, bool own);

// The first 16 characters of "yyyy/MM/dd HH:mm:ss" (all of it when shorter).
std::string shownTime(std::string_view createTime);

} // namespace chat
