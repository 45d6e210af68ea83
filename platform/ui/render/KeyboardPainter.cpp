/*
 * Paints the on-screen keyboard by filling the frame with the grey ground and then drawing each
 * key from keyboardKeys in turn. Each key is a rounded plate over its shadow with a centred
 * single-line label, and a pad key has its letters stacked under its digit.
 */
#include "platform/ui/render/KeyboardPainter.h"

#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/KeyboardLayout.h"
#include "platform/ui/render/TextLayout.h"

#include <string>

namespace ui::render {

namespace {

constexpr double kCaptionSize = 10;
const Color kBackground = Color::fromRGB255(209, 213, 219);
const Color kKey = Color::white();
const Color kFunctionKey = Color::fromRGB255(172, 179, 188);
const Color kKeyShadow = Color::fromRGB255(136, 138, 142);

TextLayout centredLine(const std::string& text, double size, double width) {
    TextLayout::Options options;
    options.width = width;
    options.singleLine = true;
    options.alignment = TextAlignment::Center;
    return TextLayout(text, Font::systemFont(size), options);
}

void drawKey(cairo_t* cr, const KeyboardKey& key) {
    // The shadow sits one point lower and is filled first, so the plate over it leaves a one-point
    // strip showing along its bottom.
    fillRoundedRect(cr, key.frame.offsetBy(0, 1), 5, kKeyShadow);
    fillRoundedRect(cr, key.frame, 5, key.function ? kFunctionKey : kKey);
    const TextLayout label = centredLine(key.label, key.fontSize, key.frame.width());
    // Without a caption the label is centred vertically on the key; the layout's width centres it
    // across.
    if (key.caption.empty()) {
        label.draw(cr, {key.frame.x(), key.frame.midY() - label.size().height / 2}, Color::black());
        return;
    }
    // The digit above the middle, its letters beneath it.
    const TextLayout caption = centredLine(key.caption, kCaptionSize, key.frame.width());
    // Label and caption are centred as one block. The caption is raised two points into the
    // label's line so it sits close under the digit.
    const double top = key.frame.midY() - (label.size().height + caption.size().height) / 2;
    label.draw(cr, {key.frame.x(), top}, Color::black());
    caption.draw(cr, {key.frame.x(), top + label.size().height - 2}, Color::black());
}

} // namespace

void paintKeyboard(cairo_t* cr, const Rect& frame, KeyboardType type) {
    fillRect(cr, frame, kBackground);
    for (const KeyboardKey& key : keyboardKeys(type, frame))
        drawKey(cr, key);
}

} // namespace ui::render
