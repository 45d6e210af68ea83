#include "platform/ui/render/KeyboardPainter.h"

#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/TextLayout.h"

#include <string>
#include <vector>

namespace ui::render {

namespace {

constexpr double kMargin = 3;
constexpr double kGap = 6;
constexpr double kKeyHeight = 42;
constexpr double kRowGap = 12;
const Color kBackground = Color::fromRGB255(209, 213, 219);
const Color kKey = Color::white();
const Color kFunctionKey = Color::fromRGB255(172, 179, 188);
const Color kKeyShadow = Color::fromRGB255(136, 138, 142);

void drawKey(cairo_t* cr, const Rect& key, const std::string& label, Color fill, double fontSize) {
    fillRoundedRect(cr, key.offsetBy(0, 1), 5, kKeyShadow);
    fillRoundedRect(cr, key, 5, fill);
    TextLayout::Options options;
    options.width = key.width();
    options.singleLine = true;
    options.alignment = TextAlignment::Center;
    const TextLayout text(label, Font::systemFont(fontSize), options);
    text.draw(cr, {key.x(), key.midY() - text.size().height / 2}, Color::black());
}

} // namespace

void paintKeyboard(cairo_t* cr, const Rect& frame) {
    fillRect(cr, frame, kBackground);
    const double keyWidth = (frame.width() - 2 * kMargin - 9 * kGap) / 10;
    const std::vector<std::string> rows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    double y = frame.y() + kRowGap - 2;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto count = static_cast<double>(rows[r].size());
        double x = frame.midX() - (count * keyWidth + (count - 1) * kGap) / 2;
        if (r == 2) {
            const double side = x - kMargin - kGap;
            drawKey(cr, {frame.x() + kMargin, y, side, kKeyHeight}, "\u21e7", kFunctionKey, 18);
            drawKey(cr, {frame.maxX() - kMargin - side, y, side, kKeyHeight}, "\u232b", kFunctionKey, 18);
        }
        for (const char letter : rows[r]) {
            drawKey(cr, {x, y, keyWidth, kKeyHeight}, std::string(1, letter), kKey, 20);
            x += keyWidth + kGap;
        }
        y += kKeyHeight + kRowGap;
    }
    const double side = 2 * keyWidth + kGap;
    drawKey(cr, {frame.x() + kMargin, y, side, kKeyHeight}, "123", kFunctionKey, 15);
    drawKey(cr,
            {frame.x() + kMargin + side + kGap, y, frame.width() - 2 * (kMargin + side + kGap), kKeyHeight},
            "space", kKey, 15);
    drawKey(cr, {frame.maxX() - kMargin - side, y, side, kKeyHeight}, "return", kFunctionKey, 15);
}

} // namespace ui::render
