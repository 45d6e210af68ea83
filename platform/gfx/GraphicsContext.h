#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

typedef struct _cairo cairo_t;

namespace gfx {

// Drawing in points into a cairo context: paths, fills, strokes and pictures. The user space is
// either the toolkit's (origin at the top left, y down) or the drawing layer's (origin at the
// bottom left, y up). Arc angles are measured in user space; a clockwise arc runs from the start
// angle towards smaller angles. The context draws where the cairo context stands (its transform
// and clip); what is drawn through it (path, clip) is undone when it goes, so that a view drawing
// itself during the renderer's pass leaves the renderer's state as it was. One thread.
class GraphicsContext {
public:
    enum class Origin { TopLeft, BottomLeft };

    // Keeps a reference to the cairo context while it lives.
    explicit GraphicsContext(cairo_t* cr, Origin origin = Origin::TopLeft);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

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

protected:
    cairo_t* cr_;

private:
    Origin origin_;
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    double lineWidth_ = 1.0;
};

} // namespace gfx
