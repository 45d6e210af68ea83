/*
 * Places a label's or a text field's text for drawing: each class lays its text out once when
 * built and derives the top left from the bounds, so that ink, painted area and drawing agree. A
 * field measures its text on one line first, and that natural width decides whether typed text too
 * long for the area is shown from its end, which in turn sets the layout's width, its alignment
 * and the caret.
 */
#include "platform/ui/render/TextPlacement.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/Style.h"

#include <cairo.h>

namespace ui::render {

namespace {

constexpr double kCaretWidth = 2;
constexpr const char* kSecureDot = "\u2022";

// Code points, as a person counts the characters of a password.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte
        // character counts once.
        count += (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    }
    return count;
}

TextLayout::Options labelOptions(const Label& label) {
    TextLayout::Options options;
    options.width = label.bounds().width();
    options.alignment = label.textAlignment();
    options.underline = label.isUnderlined();
    // One line is cut with an ellipsis, more lines cap the count, and 0 or less wraps until the
    // text no longer fits the bounds' height.
    if (label.numberOfLines() == 1) {
        options.singleLine = true;
    } else if (label.numberOfLines() > 1) {
        options.maxLines = label.numberOfLines();
    } else {
        options.maxHeight = label.bounds().height();
    }
    return options;
}

TextLayout::Options oneLine() {
    TextLayout::Options options;
    options.singleLine = true;
    return options;
}

} // namespace

LabelText::LabelText(const Label& label)
    : label_(label), layout_(label.text(), label.font(), labelOptions(label)) {
    const Rect bounds = label.bounds();
    const double height = layout_.size().height;
    // Centred, but never above the bounds' top: a 30-point text in 20-point bounds starts at y and
    // overflows below.
    topLeft_ = {bounds.x(), bounds.y() + std::max(0.0, (bounds.height() - height) / 2)};
}

Rect LabelText::inkRect() const {
    const Rect ink = layout_.inkRect();
    return ink.isEmpty() ? Rect{} : ink.offsetBy(topLeft_.x, topLeft_.y);
}

Rect LabelText::paintedArea() const {
    return layout_.paintedArea(topLeft_);
}

void LabelText::draw(cairo_t* cr) const {
    layout_.draw(cr, topLeft_, label_.textColor());
}

std::string FieldText::shownText(const TextField& field) {
    if (field.text().empty()) {
        return field.placeholder();
    }
    if (!field.isSecureTextEntry()) {
        return field.text();
    }
    std::string dots;
    for (std::size_t i = characterCount(field.text()); i > 0; --i) {
        dots += kSecureDot;
    }
    return dots;
}

// Members are initialised in declaration order, and each reads the ones before it: showsEnd_ needs
// natural_ and area_, and options() reads showsEnd_ before layout_ is made.
FieldText::FieldText(const TextField& field)
    : field_(field), area_(field.textRect()), showsPlaceholder_(field.text().empty()),
      shown_(shownText(field)), natural_(TextLayout(shown_, field.font(), oneLine()).size()),
      // While typing, a text longer than the field shows its end, where the caret is.
      showsEnd_(field.isEditing() && !showsPlaceholder_ && natural_.width > area_.width() - kCaretWidth),
      layout_(shown_, field.font(), options()),
      lineHeight_(TextLayout(" ", field.font(), oneLine()).size().height) {}

TextLayout::Options FieldText::options() const {
    TextLayout::Options options = oneLine();
    options.alignment = showsEnd_ ? TextAlignment::Left : field_.textAlignment();
    options.width = showsEnd_ ? 0 : area_.width();
    if (field_.hasMarkedText() && !field_.isSecureTextEntry()) {
        // The composing text is taken as the tail of the text: a 10-byte text with 3 marked bytes
        // is underlined from byte 7. Secure dots get no underline.
        options.underlineFromByte = field_.text().size() - field_.markedText().size();
    }
    return options;
}

Point FieldText::topLeft() const {
    // Shown from its end, the text's right edge sits one caret width inside the area's right edge,
    // so its start lies left of the area and is clipped away.
    return {showsEnd_ ? area_.maxX() - kCaretWidth - natural_.width : area_.x(),
            area_.y() + (area_.height() - lineHeight_) / 2};
}

Rect FieldText::inkRect() const {
    const Rect ink = layout_.inkRect();
    if (ink.isEmpty() || area_.isEmpty()) {
        return {};
    }
    return ink.offsetBy(topLeft().x, topLeft().y);
}

void FieldText::draw(cairo_t* cr) const {
    if (area_.isEmpty()) {
        return;
    }
    const Point at = topLeft();
    cairo_save(cr);
    cairo_rectangle(cr, area_.x(), area_.y(), area_.width(), area_.height());
    cairo_clip(cr);
    layout_.draw(cr, at, showsPlaceholder_ ? style::kPlaceholder : field_.textColor());
    if (field_.isEditing()) {
        double caret = area_.x();
        if (showsEnd_) {
            caret = area_.maxX() - kCaretWidth;
        } else if (!showsPlaceholder_) {
            // The caret follows the natural width: centred text adds half the free width,
            // right-aligned the free width less the caret, so 60 points of centred text in 100 put
            // it at x + 80.
            const double free = area_.width() - natural_.width;
            caret = area_.x() + natural_.width +
                    (field_.textAlignment() == TextAlignment::Center  ? free / 2
                     : field_.textAlignment() == TextAlignment::Right ? free - kCaretWidth
                                                                      : 0);
        } else if (field_.textAlignment() != TextAlignment::Left) {
            caret =
                field_.textAlignment() == TextAlignment::Center ? area_.midX() : area_.maxX() - kCaretWidth;
        }
        fillRect(cr, {caret, at.y + 1, kCaretWidth, lineHeight_ - 2}, style::kTint);
    }
    cairo_restore(cr);
}

} // namespace ui::render
