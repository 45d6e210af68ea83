#include "platform/ui/render/TextPainter.h"

#include "platform/core/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/Style.h"
#include "platform/ui/render/TextLayout.h"

#include <cairo.h>
#include <functional>

namespace ui::render {

namespace {

constexpr double kFieldInset = 7;
constexpr double kCaretWidth = 2;
constexpr const char* kSecureDot = "\u2022";

// Code points, as a person counts the characters of a password.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    }
    return count;
}

void paintFieldBorder(cairo_t* cr, const TextField& field) {
    const Rect bounds = field.bounds();
    switch (field.borderStyle()) {
    case TextBorderStyle::None:
        return;
    case TextBorderStyle::Line:
        strokeRoundedRectInside(cr, bounds, 0, 1, Color::black(0.8));
        return;
    case TextBorderStyle::Bezel:
        strokeRoundedRectInside(cr, bounds, 0, 1, Color::gray());
        return;
    case TextBorderStyle::RoundedRect:
        if (!field.backgroundColor()) {
            fillRoundedRect(cr, bounds, 5, Color::white());
        }
        strokeRoundedRectInside(cr, bounds, 5, 0.5, style::kFieldBorder);
        return;
    }
}

} // namespace

namespace {

TextLayout::Options labelOptions(const Label& label) {
    const Rect bounds = label.bounds();
    TextLayout::Options options;
    options.width = bounds.width();
    options.alignment = label.textAlignment();
    options.underline = label.isUnderlined();
    if (label.numberOfLines() == 1) {
        options.singleLine = true;
    } else if (label.numberOfLines() > 1) {
        options.maxLines = label.numberOfLines();
    } else {
        options.maxHeight = bounds.height();
    }
    return options;
}

// Lays the label's text out as it is drawn and hands it over with the point its top left goes to.
void withLaidOutLabel(const Label& label, const std::function<void(const TextLayout&, Point)>& use) {
    const Rect bounds = label.bounds();
    const TextLayout layout(label.text(), label.font(), labelOptions(label));
    const double height = layout.size().height;
    use(layout, {bounds.x(), bounds.y() + std::max(0.0, (bounds.height() - height) / 2)});
}

} // namespace

void paintLabel(cairo_t* cr, const Label& label) {
    if (label.text().empty()) {
        return;
    }
    withLaidOutLabel(
        label, [&](const TextLayout& layout, Point topLeft) { layout.draw(cr, topLeft, label.textColor()); });
}

Rect labelTextArea(const Label& label) {
    if (label.text().empty()) {
        return {};
    }
    Rect area;
    withLaidOutLabel(label,
                     [&](const TextLayout& layout, Point topLeft) { area = layout.paintedArea(topLeft); });
    return area;
}

void paintTextField(cairo_t* cr, const TextField& field) {
    paintFieldBorder(cr, field);
    const Rect bounds = field.bounds();
    const double inset = field.borderStyle() == TextBorderStyle::None ? 0 : kFieldInset;
    const Rect area = bounds.insetBy(inset, 0);
    if (area.isEmpty()) {
        return;
    }
    const bool showsPlaceholder = field.text().empty();
    std::string shown;
    if (showsPlaceholder) {
        shown = field.placeholder();
    } else if (field.isSecureTextEntry()) {
        for (std::size_t i = characterCount(field.text()); i > 0; --i) {
            shown += kSecureDot;
        }
    } else {
        shown = field.text();
    }
    TextLayout::Options measuring;
    measuring.singleLine = true;
    const Size natural = TextLayout(shown, field.font(), measuring).size();
    const bool editing = field.isEditing();
    // While typing, a text longer than the field shows its end, where the caret is.
    const bool showsEnd = editing && !showsPlaceholder && natural.width > area.width() - kCaretWidth;
    TextLayout::Options options;
    options.singleLine = true;
    options.alignment = showsEnd ? TextAlignment::Left : field.textAlignment();
    options.width = showsEnd ? 0 : area.width();
    if (field.hasMarkedText() && !field.isSecureTextEntry()) {
        options.underlineFromByte = field.text().size() - field.markedText().size();
    }
    const TextLayout layout(shown, field.font(), options);
    const double lineHeight = TextLayout(" ", field.font(), measuring).size().height;
    const double top = area.y() + (area.height() - lineHeight) / 2;
    const double left = showsEnd ? area.maxX() - kCaretWidth - natural.width : area.x();
    cairo_save(cr);
    cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
    cairo_clip(cr);
    layout.draw(cr, {left, top}, showsPlaceholder ? style::kPlaceholder : field.textColor());
    if (editing) {
        double caret = area.x();
        if (showsEnd) {
            caret = area.maxX() - kCaretWidth;
        } else if (!showsPlaceholder) {
            const double free = area.width() - natural.width;
            caret = area.x() + natural.width +
                    (field.textAlignment() == TextAlignment::Center  ? free / 2
                     : field.textAlignment() == TextAlignment::Right ? free - kCaretWidth
                                                                     : 0);
        } else if (field.textAlignment() != TextAlignment::Left) {
            caret = field.textAlignment() == TextAlignment::Center ? area.midX() : area.maxX() - kCaretWidth;
        }
        fillRect(cr, {caret, top + 1, kCaretWidth, lineHeight - 2}, style::kTint);
    }
    cairo_restore(cr);
}

} // namespace ui::render
