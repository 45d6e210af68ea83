#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/map/MapTypes.h"

namespace gfx {
class GraphicsContext;
}

namespace map {

class MapView;
class MapViewport;

// Draws a map view's own content, since no map tiles exist: a plain background by map type, a grid
// of meridians and parallels at a round step of degrees, then the overlays with their renderers in
// order. The annotation views, the callout and the scale are ordinary subviews, drawn above it by
// the view renderer.
class MapPainter {
public:
    static gfx::Color backgroundColor(MapType type);
    static gfx::Color gridColor(MapType type);
    // Degrees between grid lines: a round step leaving at least kMinimumGridSpacing points between
    // meridians.
    static constexpr double kMinimumGridSpacing = 48;
    static double gridStepDegrees(const MapViewport& viewport);

    // Into a context whose user space is the view's bounds (origin at the top left).
    static void paint(const MapView& map, gfx::GraphicsContext& context);
    // The content as a picture of the view's size at the scale.
    static gfx::ImagePtr contentImage(const MapView& map, double scale);
};

} // namespace map
