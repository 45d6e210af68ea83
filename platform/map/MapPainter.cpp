/*
 * Paints a map view in order: a background fill, then grid lines, then each overlay's renderer.
 * The grid step comes from how many degrees one view point covers, chosen so meridians stand at
 * least kMinimumGridSpacing points apart. Meridians and parallels turn degrees into map units and
 * then into view points through the viewport's visible rectangle and scale. contentImage runs the
 * same paint into a bitmap.
 */
#include "platform/map/MapPainter.h"

#include "platform/gfx/BitmapContext.h"
#include "platform/map/MapView.h"
#include "platform/map/OverlayRenderer.h"
#include "platform/map/Projection.h"

#include <cmath>

namespace map {

namespace {
// More lines than this in one direction means the step is wrong for the view; draw none.
constexpr int kMaximumGridLines = 400;

// Longitude is linear in map x: 0 gives -180 and kWorldSize gives 180.
double degreesOfLongitude(double mapX) {
    return mapX / kWorldSize * 360.0 - 180.0;
}

void drawMeridians(gfx::GraphicsContext& context, const MapViewport& viewport, double step) {
    const MapRect& visible = viewport.visibleMapRect();
    const double scale = viewport.mapPointsPerPoint();
    // The first meridian is the smallest multiple of step at or east of the left edge; for
    // example, -7.3 with a step of 5 gives -5.
    const double first = std::ceil(degreesOfLongitude(visible.minX()) / step) * step;
    const double last = degreesOfLongitude(visible.maxX());
    // The guard draws no meridians when the step would need more than kMaximumGridLines lines.
    if ((last - first) / step > kMaximumGridLines) {
        return;
    }
    for (double longitude = first; longitude <= last; longitude += step) {
        // Converts back to map x, subtracts the visible left edge, then divides by map points per
        // point to get a view x.
        const double x = ((longitude + 180.0) / 360.0 * kWorldSize - visible.minX()) / scale;
        context.moveTo({x, 0});
        context.lineTo({x, viewport.viewSize().height});
    }
    // All meridians go out in a single stroke.
    context.strokePath();
}

void drawParallels(gfx::GraphicsContext& context, const MapViewport& viewport, double step) {
    const MapRect& visible = viewport.visibleMapRect();
    const double scale = viewport.mapPointsPerPoint();
    // Map y grows southwards, so maxY is the southern edge. Mercator latitude is not linear in y,
    // so both edges go through the projection.
    const double south = coordinateForMapPoint({0, visible.maxY()}).latitude;
    const double north = coordinateForMapPoint({0, visible.minY()}).latitude;
    const double first = std::ceil(south / step) * step;
    if ((north - first) / step > kMaximumGridLines) {
        return;
    }
    for (double latitude = first; latitude <= north; latitude += step) {
        const double y = (mapPointForCoordinate({latitude, 0}).y - visible.minY()) / scale;
        context.moveTo({0, y});
        context.lineTo({viewport.viewSize().width, y});
    }
    context.strokePath();
}
} // namespace

gfx::Color MapPainter::backgroundColor(MapType type) {
    return type == MapType::standard ? gfx::Color::fromRGB255(242, 239, 233)
                                     : gfx::Color::fromRGB255(46, 70, 56);
}

gfx::Color MapPainter::gridColor(MapType type) {
    switch (type) {
    case MapType::standard:
        return gfx::Color::fromRGB255(208, 203, 194);
    case MapType::satellite:
        return gfx::Color::fromRGB255(74, 100, 84);
    case MapType::hybrid:
        return gfx::Color::fromRGB255(222, 222, 205);
    }
    // This is reached only for a value outside the three cases.
    return gfx::Color::gray();
}

double MapPainter::gridStepDegrees(const MapViewport& viewport) {
    if (viewport.isEmpty()) {
        // An empty viewport gets the widest step.
        return 90;
    }
    const double degreesPerPoint = viewport.mapPointsPerPoint() / kWorldSize * 360.0;
    // For example, 0.01 degrees per point wants 0.48. The power is then 0.1, and of 0.1, 0.2 and
    // 0.5 the first at or above 0.48 is 0.5.
    const double wanted = degreesPerPoint * kMinimumGridSpacing;
    // Wide views take steps from a fixed list of 10, 15, 30 and 45, and fall back to 90 when even
    // 45 is too small.
    if (wanted >= 10) {
        for (double step : {10.0, 15.0, 30.0, 45.0}) {
            if (step >= wanted) {
                return step;
            }
        }
        return 90;
    }
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= wanted) {
            return factor * power;
        }
    }
    // A value just above 5×power, such as 0.6, rounds up to the next power, 1.0.
    return 10 * power;
}

void MapPainter::paint(const MapView& map, gfx::GraphicsContext& context) {
    const MapViewport viewport = map.viewport();
    if (viewport.isEmpty()) {
        return;
    }
    context.setFillColor(backgroundColor(map.mapType()));
    context.fillRect({{0, 0}, viewport.viewSize()});

    const double step = gridStepDegrees(viewport);
    context.setStrokeColor(gridColor(map.mapType()));
    context.setLineWidth(1);
    drawMeridians(context, viewport, step);
    drawParallels(context, viewport, step);

    // Overlays are drawn in list order. One without a renderer, without an overlay, or lying
    // wholly outside the visible rectangle is skipped.
    for (const auto& overlay : map.overlays()) {
        const auto renderer = map.rendererForOverlay(overlay);
        if (renderer && renderer->overlay() &&
            renderer->overlay()->boundingMapRect().intersects(viewport.visibleMapRect())) {
            renderer->draw(context, viewport);
        }
    }
}

gfx::ImagePtr MapPainter::contentImage(const MapView& map, double scale) {
    // The bitmap takes the view's size in points at the given scale, so paint sees the same user
    // space as on screen.
    gfx::BitmapContext context(map.bounds().size, scale);
    paint(map, context);
    return context.makeImage();
}

} // namespace map
