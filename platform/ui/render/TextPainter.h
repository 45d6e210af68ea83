#pragma once

#include "platform/ui/Types.h"

typedef struct _cairo cairo_t;

namespace ui {
class Label;
class TextField;
} // namespace ui

namespace ui::render {

// A label's text in its bounds: wrapped and cut to its number of lines, aligned, centred vertically.
void paintLabel(cairo_t* cr, const Label& label);
// Where the label's text can paint, in its bounds' coordinates (it may reach past them): nothing
// for an empty text.
Rect labelTextArea(const Label& label);
// A text field's border, its text (dots when secure) or placeholder, the composing text underlined,
// and the caret while it has the keyboard.
void paintTextField(cairo_t* cr, const TextField& field);
// The border of its style alone (a rounded one on white when the field has no background).
void paintTextFieldBorder(cairo_t* cr, const TextField& field);

} // namespace ui::render
