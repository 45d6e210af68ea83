#pragma once

typedef struct _cairo cairo_t;

namespace ui {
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
void paintButton(cairo_t* cr, const Button& button);
// The lines between an alert's buttons.
void paintAlertButtonSeparators(cairo_t* cr, const Button& button);
// The track and the knob of a switch.
void paintSwitch(cairo_t* cr, const Switch& toggle);

} // namespace ui::render
