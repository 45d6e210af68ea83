/*
 * Paints labels and text fields with cairo, leaving where the text goes to LabelText and FieldText
 * so that drawing and the checks of a picture read the same placement; a field's border is painted
 * first, under its text.
 */
#include "platform/ui/render/TextPainter.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/Style.h"
#include "platform/ui/render/TextPlacement.h"

#include <cairo.h>

namespace ui::render {

void paintTextFieldBorder(cairo_t* cr, const TextField& field) {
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
        // A rounded field with no background colour is filled white inside its 5-point corners
        // before the half-point border is stroked over it.
        if (!field.backgroundColor()) {
            fillRoundedRect(cr, bounds, 5, Color::white());
        }
        strokeRoundedRectInside(cr, bounds, 5, 0.5, style::kFieldBorder);
        return;
    }
}

void paintLabel(cairo_t* cr, const Label& label) {
    if (!label.text().empty()) {
        LabelText(label).draw(cr);
    }
}

Rect labelTextArea(const Label& label) {
    return label.text().empty() ? Rect{} : LabelText(label).paintedArea();
}

void paintTextField(cairo_t* cr, const TextField& field) {
    paintTextFieldBorder(cr, field);
    FieldText(field).draw(cr);
}

} // namespace ui::render
