#pragma once

#include "platform/ui/View.h"

namespace ui {

// Where a picture of the size (in points) goes in the rectangle for the content mode: the renderer
// draws it there, and a view asks for its picture scaled to that place.
Rect placeImage(Size image, const Rect& rect, ContentMode mode);

} // namespace ui
