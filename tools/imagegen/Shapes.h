#pragma once

#include <cairo.h>

namespace imagegen {

// Path helpers in point coordinates; each adds a closed sub-path to the current path.
void addRoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
void addCircle(cairo_t* cr, double centreX, double centreY, double radius);

// A round-capped polyline stroke through the given points, as used by chevrons and check marks.
void strokeLine(cairo_t* cr, double x1, double y1, double x2, double y2, double width);

} // namespace imagegen
