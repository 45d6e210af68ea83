#pragma once

#include "platform/ui/View.h"

namespace ui::render {

// What a view shows at a media time: its model values with the layer animations running then
// applied (scale, rotation and translation of the transform, opacity, position, corner radius).
struct Presentation {
    Point center;
    AffineTransform transform;
    double alpha = 1;
    double cornerRadius = 0;

    static Presentation of(const View& view, double mediaTime);
};

} // namespace ui::render
