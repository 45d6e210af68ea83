#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>

namespace ui::render {

// Contrast read off a rendered picture (a screenshot), so that what is measured is what the person
// sees: antialiasing, translucency and whatever shows through included. The ratios are
// gfx::contrastRatio's; transparent pixels count as seen on black, as the desktop window shows them.

// The colour of the picture at a point (in points; the picture's scale converts).
gfx::Color colorAt(const gfx::Image& picture, Point point);
// The strongest contrast between any pixel of the region (in points) and the colour behind it: an
// icon or a text that cannot be told from its background scores near 1.
double strongestContrast(const gfx::Image& picture, const Rect& region, const gfx::Color& behind);
// The same for the view's frame in a picture of the window it is shown in, against the colour of
// the picture just outside the view's left edge, at its middle.
double contrastInWindowPicture(const gfx::Image& windowPicture, const View& view);

// How a shape stands out in a picture: pixel by pixel, the contrast between the picture and the
// same picture drawn without it (what lies behind), over the pixels of the region (in points) that
// the shape covers. The answer is the ratio that the given share of those pixels reaches (0.1: a
// tenth of the shape stands out at least this much), with the two colours of the pixel that reaches
// it; none when the shape covers no pixel there.
struct ShapeContrast {
    double ratio = 1;
    gfx::Color shown;
    gfx::Color behind;
};
using ShapePixels = std::function<bool(int x, int y)>;
std::optional<ShapeContrast> shapeContrast(const gfx::Image& shown, const gfx::Image& behind,
                                           const Rect& region, const ShapePixels& inShape, double share);
// How the symbol of a shape that stands on a plate of its own (a white button with a green
// symbol) stands out from that plate: the plate is the colour most of the shape's pixels show, the
// symbol the pixels that differ from it noticeably, measured as above against the plate's colour.
// None when the whole shape is of one colour. For a shape without a plate this is no more than its
// contrast against what lies behind it, so the better of the two is how the shape reads.
std::optional<ShapeContrast> symbolOnPlate(const gfx::Image& shown, const Rect& region,
                                           const ShapePixels& inShape, double share);
// How a shape stands out from the weakest of the grounds it lies on: the region's pixels of the
// picture drawn without it, split where their luminance jumps (a band, a panel's edge) into grounds,
// each of which that holds at least the given part of the region measured as above over the shape's
// pixels on it; on a ground where the shape shows too few pixels to measure (it does not stand out
// there at all), by its ink colour against the ground. None when no ground holds that part.
// Only the region's pixels that count are measured (none of what a toast covers, say).
std::optional<ShapeContrast> weakestGround(const gfx::Image& shown, const gfx::Image& behind, const Rect& region,
                                           const ShapePixels& inShape, double share, double groundPart,
                                           const gfx::Color& ink, const ShapePixels& counted);
// How many pixels of the region (in points) the shape covers.
std::size_t pixelsInShape(const gfx::Image& picture, const Rect& region, const ShapePixels& inShape);
// The pixels where the two pictures differ noticeably: a text's ink, when the second is drawn
// without the texts.
ShapePixels differingPixels(const gfx::Image& shown, const gfx::Image& behind);

} // namespace ui::render
