#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui::render {

// Contrast read off a rendered picture (a screenshot), so that what is measured is what the person
// sees: antialiasing, translucency and whatever shows through included.

// The colour of the picture at a point (in points; the picture's scale converts).
gfx::Color colorAt(const gfx::Image& picture, Point point);
// The strongest contrast between any pixel of the region (in points) and the colour behind it: an
// icon or a text that cannot be told from its background scores near 1.
double strongestContrast(const gfx::Image& picture, const Rect& region, const gfx::Color& behind);
// The same for the view's frame in a picture of the window it is shown in, against the colour of
// the picture just outside the view's left edge, at its middle.
double contrastInWindowPicture(const gfx::Image& windowPicture, const View& view);

} // namespace ui::render
