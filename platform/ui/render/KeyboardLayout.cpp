/*
 * Lays out the on-screen keyboard as a list of key rectangles and labels for the painter to draw.
 * keyboardKeys picks by type either the three-column dial pad or the typewriter rows. Each builder
 * derives every key's place from the frame's width, and for the pad also its height, using the
 * fixed margins and gaps below.
 */
#include "platform/ui/render/KeyboardLayout.h"

namespace ui::render {

namespace {

constexpr double kMargin = 3;
constexpr double kGap = 6;
constexpr double kKeyHeight = 42;
constexpr double kRowGap = 12;
constexpr double kPadMargin = 6;
constexpr double kPadGap = 6;

// The rows of characters above the bottom row: the letters, or the digits and punctuation.
std::vector<KeyboardKey> typewriterKeys(const Rect& frame, bool digits) {
    const std::vector<std::string> rows =
        digits ? std::vector<std::string>{"1234567890", "-/:;()$&@\"", ".,?!'"}
               : std::vector<std::string>{"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Ten keys and nine gaps fill the width inside the margins, so a 375-point frame gives (375 -
    // 6 - 54) / 10 = 31.5.
    const double keyWidth = (frame.width() - 2 * kMargin - 9 * kGap) / 10;
    std::vector<KeyboardKey> keys;
    double y = frame.y() + kRowGap - 2;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto count = static_cast<double>(rows[r].size());
        // The punctuation of the third row is fewer keys, each wider.
        const double width = digits && r == 2 ? keyWidth * 1.4 : keyWidth;
        // Each row is centred in the frame: the seven letters ZXCVBNM at 31.5 span 7 × 31.5 + 6 ×
        // 6 = 256.5, so they start 128.25 left of the middle.
        double x = frame.midX() - (count * width + (count - 1) * kGap) / 2;
        if (r == 2) {
            // The shift (or #+=) key and the delete key fill what the centred third row leaves on
            // each side, less one gap, so both sides match. In a 375-point frame at x 0 the row
            // starts at 59.25, which gives 50.25-wide side keys.
            const double side = x - kMargin - kGap;
            keys.push_back({{frame.x() + kMargin, y, side, kKeyHeight},
                            digits ? "#+=" : "\u21e7",
                            "",
                            digits ? 15.0 : 18.0,
                            true});
            keys.push_back({{frame.maxX() - kMargin - side, y, side, kKeyHeight}, "\u232b", "", 18, true});
        }
        for (const char character : rows[r]) {
            keys.push_back({{x, y, width, kKeyHeight}, std::string(1, character), "", 20, false});
            x += width + kGap;
        }
        y += kKeyHeight + kRowGap;
    }
    // The mode key and return each span two keys and a gap, and space takes the rest between them:
    // 219 points in a 375-point frame.
    const double side = 2 * keyWidth + kGap;
    keys.push_back({{frame.x() + kMargin, y, side, kKeyHeight}, digits ? "ABC" : "123", "", 15, true});
    keys.push_back(
        {{frame.x() + kMargin + side + kGap, y, frame.width() - 2 * (kMargin + side + kGap), kKeyHeight},
         "space",
         "",
         15,
         false});
    keys.push_back({{frame.maxX() - kMargin - side, y, side, kKeyHeight}, "return", "", 15, true});
    return keys;
}

// Three columns of digits as a phone's dial; the key left of 0 is the pad's own (none, a point, or
// the phone's signs).
std::vector<KeyboardKey> padKeys(const Rect& frame, KeyboardType type) {
    static const char* const kCaptions[10] = {"",    "",    "ABC",  "DEF", "GHI",
                                              "JKL", "MNO", "PQRS", "TUV", "WXYZ"};
    // Three columns and four rows share the frame inside the pad margins. Digit d sits at row (d -
    // 1) / 3, column (d - 1) % 3, so 5 lands in the middle cell.
    const double width = (frame.width() - 2 * kPadMargin - 2 * kPadGap) / 3;
    const double height = (frame.height() - 2 * kPadMargin - 3 * kPadGap) / 4;
    const auto cell = [&](int row, int column) {
        return Rect{frame.x() + kPadMargin + column * (width + kPadGap),
                    frame.y() + kPadMargin + row * (height + kPadGap), width, height};
    };
    std::vector<KeyboardKey> keys;
    for (int digit = 1; digit <= 9; ++digit)
        keys.push_back(
            {cell((digit - 1) / 3, (digit - 1) % 3), std::to_string(digit), kCaptions[digit], 24, false});
    // A number pad adds nothing here, so the cell left of 0 stays empty.
    if (type == KeyboardType::DecimalPad)
        keys.push_back({cell(3, 0), ".", "", 24, true});
    else if (type == KeyboardType::PhonePad)
        keys.push_back({cell(3, 0), "+*#", "", 20, true});
    keys.push_back({cell(3, 1), "0", "", 24, false});
    keys.push_back({cell(3, 2), "\u232b", "", 20, true});
    return keys;
}

} // namespace

std::vector<KeyboardKey> keyboardKeys(KeyboardType type, const Rect& frame) {
    switch (type) {
    case KeyboardType::NumberPad:
    case KeyboardType::DecimalPad:
    case KeyboardType::PhonePad:
        return padKeys(frame, type);
    case KeyboardType::NumbersAndPunctuation:
        return typewriterKeys(frame, true);
    default:
        return typewriterKeys(frame, false);
    }
}

} // namespace ui::render
