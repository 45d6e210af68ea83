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
// content mode. A picture drawn larger or smaller than its pixels is drawn from a copy scaled to the
// device pixels it covers, made at the first frame (or ahead of it by the picture loader) and kept by
// the view (ImageView::scaledCopy).
void paintImageView(cairo_t* cr, const ImageView& view, double mediaTime);
// A button's background picture and picture for its state (its title is its label subview).
// Without a picture of its own for the highlighted or disabled state, the normal one is faded.
void paintButton(cairo_t* cr, const Button& button, bool withImage = true);
// Where a button's picture goes beside its title, in its bounds' coordinates (it may lie outside
// them); nothing without a picture.
Rect buttonImageArea(const Button& button);
// The lines between an alert's buttons, over its box.
void paintAlertSeparators(cairo_t* cr, AlertView& alert);
// The track and the knob of a switch.
void paintSwitch(cairo_t* cr, const Switch& toggle);

} // namespace ui::render
