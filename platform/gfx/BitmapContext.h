#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

typedef struct _cairo cairo_t;

namespace gfx {

// An offscreen ARGB32 bitmap (premultiplied alpha) to draw into, in points. The user space is
// either the toolkit's (origin at the top left, y down) or the drawing layer's (origin at the
// bottom left, y up). Arc angles are measured in user space; a clockwise arc runs from the start
// angle towards smaller angles.
class BitmapContext {
public:
    enum class Origin { TopLeft, BottomLeft };

    // A bitmap of the size in points times the scale, each dimension truncated, at least 1 pixel;
    // starts fully transparent.
    BitmapContext(Size points, double scale = 1.0, Origin origin = Origin::TopLeft);
    ~BitmapContext();
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return scale_; }

    void moveTo(Point p);
    void lineTo(Point p);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& rect);
    void closePath();
    // Intersects the clip with the current path, which is then cleared.
    void clip();

    void setFillColor(Color color) { fill_ = color; }
    void setStrokeColor(Color color) { stroke_ = color; }
    void setLineWidth(double width) { lineWidth_ = width; }
    void fillPath();
    void strokePath();
    void fillRect(const Rect& rect);

    // Draws the picture scaled into the rectangle, upright as the picture is seen whichever way the
    // user space's y axis points.
    void drawImage(const Image& image, const Rect& rect);

    // A copy of the bitmap as a picture at the context's scale.
    ImagePtr makeImage() const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    double scale_;
    Origin origin_;
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    double lineWidth_ = 1.0;
};

} // namespace gfx
