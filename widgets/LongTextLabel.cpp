/*
 * Keeps the requested font as the full size; after a change of text, font, frame size or layout, a
 * copy is stepped down half a point at a time while the wrapped text is taller than the bounds,
 * and only that copy goes to the label.
 */
#include "widgets/LongTextLabel.h"

namespace {

// Steps between the sizes tried, and rounding that is no overflow.
constexpr double kStep = 0.5;
constexpr double kTolerance = 0.5;

} // namespace

LongTextLabel::LongTextLabel(gfx::Font font, const ui::Rect& frame)
    : ui::Label(frame), fullSize_(std::move(font)) {
    setNumberOfLines(0);
    fit();
}

void LongTextLabel::setText(std::string text) {
    ui::Label::setText(std::move(text));
    fit();
}

void LongTextLabel::setFont(gfx::Font font) {
    fullSize_ = std::move(font);
    fit();
}

void LongTextLabel::setFrame(const ui::Rect& frame) {
    const bool resized = frame.size != bounds().size;
    ui::Label::setFrame(frame);
    if (resized)
        fit();
}

void LongTextLabel::layoutSubviews() {
    ui::Label::layoutSubviews();
    fit();
}

void LongTextLabel::fit() {
    const ui::Size room = bounds().size;
    gfx::Font font = fullSize_;
    // The size never drops below the smallest: from 14 the sizes tried are 13.5, 13 and so on down
    // to 10.
    while (font.pointSize - kStep >= kSmallestFontSize &&
           font.sizeOfText(text(), room.width, 0).height > room.height + kTolerance)
        font.pointSize -= kStep;
    ui::Label::setFont(std::move(font));
}
