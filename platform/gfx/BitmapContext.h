#pragma once

#include "platform/gfx/GraphicsContext.h"

namespace gfx {

// An offscreen ARGB32 bitmap (premultiplied alpha) to draw into, in points (see GraphicsContext).
class BitmapContext : public GraphicsContext {
public:
    // A bitmap of the size in points times the scale, each dimension truncated, at least 1 pixel;
    // starts fully transparent.
    BitmapContext(Size points, double scale = 1.0, Origin origin = Origin::TopLeft);

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return scale_; }

    // A copy of the bitmap as a picture at the context's scale, with that name (a picture drawn
    // from another may keep the other's).
    ImagePtr makeImage(std::string name = {}) const;

private:
    double scale_;
};

} // namespace gfx
