#pragma once

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

#include <optional>

namespace ui::render {

// An icon a view shows: a shape (a picture with transparent pixels) drawn at most 64 points a side,
// as a button's picture or in an image view. Photos and backgrounds are pictures, not icons: the
// checks of a picture measure the contrast of icons only, and leave them out to see what lies behind.
struct ShownIcon {
    ImagePtr image;
    // Where the picture is drawn, in the view's bounds.
    Rect rect;
};

std::optional<ShownIcon> iconOf(const View& view, double mediaTime);
// The picture an image view shows, icon or not, where it is drawn.
std::optional<ShownIcon> pictureOf(const ImageView& view, double mediaTime);
// The share of what lies beneath that the picture hides, as most of its pixels do (a box with
// rounded corners hides it all; a shadow, little).
double pictureOpacity(const gfx::Image& image);

} // namespace ui::render
