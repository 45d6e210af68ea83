#pragma once

#include "platform/ui/Types.h"

typedef struct _cairo cairo_t;

namespace ui {
class AlertView;
class Button;
class ImageView;
class Switch;
} // namespace ui

namespace ui::render {

// The picture an image view shows at the media time (an animation's current frame), by its
// content mode.
void paintImageView(cairo_t* cr, const ImageView& view, double mediaTime);
// A button's background picture and picture for its state (its title is its label subview).
// Without a picture of its own for the highlighted or disabled state, the normal one is faded.
void paintButton(cairo_t* cr, const Button& button, bool withImage = true);
// Where a button draws its picture: just before the title's text, the two side by side as the
// title's alignment places the text; alone, by the content alignment.
Rect buttonImageRect(const Button& button, const gfx::Image& image);
// The lines between an alert's buttons, over its box.
void paintAlertSeparators(cairo_t* cr, AlertView& alert);
// The track and the knob of a switch.
void paintSwitch(cairo_t* cr, const Switch& toggle);

} // namespace ui::render
