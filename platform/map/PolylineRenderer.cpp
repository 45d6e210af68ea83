#include "platform/map/PolylineRenderer.h"

#include "platform/gfx/GraphicsContext.h"
#include "platform/map/MapViewport.h"

namespace map {

PolylineRenderer::PolylineRenderer(std::shared_ptr<Polyline> polyline)
    : OverlayRenderer(std::move(polyline)) {}

std::shared_ptr<Polyline> PolylineRenderer::polyline() const {
    return std::static_pointer_cast<Polyline>(overlay());
}

void PolylineRenderer::addPath(gfx::GraphicsContext& context, const MapViewport& viewport) const {
    const auto line = polyline();
    if (!line || line->pointCount() < 2 || viewport.isEmpty()) {
        return;
    }
    // The whole line goes on the copy of the world nearest the view, so that it stays in one piece
    // across the antimeridian.
    const gfx::Point first = viewport.pointForMapPoint(line->points().front());
    const double scale = viewport.mapPointsPerPoint();
    const MapPoint origin = line->points().front();
    context.moveTo(first);
    for (std::size_t i = 1; i < line->pointCount(); ++i) {
        const MapPoint& point = line->points()[i];
        context.lineTo({first.x + (point.x - origin.x) / scale, first.y + (point.y - origin.y) / scale});
    }
}

} // namespace map
