#pragma once

#include "platform/ui/ImagePlacement.h"
#include "platform/ui/View.h"

typedef struct _cairo cairo_t;

namespace ui::render {

// Small cairo helpers shared by the painters; every length is in points of the current user space.

void setColor(cairo_t* cr, Color color);
// A rectangle with corners of the radius (clamped to half the shorter side) as the current path.
void addRoundedRect(cairo_t* cr, const Rect& rect, double radius);
void fillRect(cairo_t* cr, const Rect& rect, Color color);
void fillRoundedRect(cairo_t* cr, const Rect& rect, double radius, Color color);
// A line of the width whose stroke lies inside the rectangle.
void strokeRoundedRectInside(cairo_t* cr, const Rect& rect, double radius, double width, Color color);
// A horizontal or vertical line one device pixel thick, covering the pixels that start at the line
// (below it, or to its right).
void hairline(cairo_t* cr, Point from, Point to, Color color);
void fillCircle(cairo_t* cr, Point center, double radius, Color color);

// Draws the picture into the rectangle by the content mode, clipped to the rectangle, at the opacity.
void drawImage(cairo_t* cr, const gfx::Image& image, const Rect& rect, ContentMode mode,
               double opacity = 1.0);
// Draws the picture stretched over the placed rectangle, clipped to the clip rectangle.
void drawPlacedImage(cairo_t* cr, const gfx::Image& image, const Rect& placed, const Rect& clip,
                     double opacity = 1.0);

// One device pixel in points, for the current transform.
double pixelInPoints(cairo_t* cr);

} // namespace ui::render
