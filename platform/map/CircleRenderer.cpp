/*
 * Adds a circle overlay's outline to a graphics context: the centre goes through the viewport to a
 * point, and the radius is turned from metres to points at the centre's latitude.
 */
#include "platform/map/CircleRenderer.h"

#include "platform/gfx/GraphicsContext.h"
#include "platform/map/MapViewport.h"

#include <numbers>

namespace map {

CircleRenderer::CircleRenderer(std::shared_ptr<Circle> circle) : OverlayRenderer(std::move(circle)) {}

std::shared_ptr<Circle> CircleRenderer::circle() const {
    // The constructor only accepts a Circle, so the cast matches the stored overlay.
    return std::static_pointer_cast<Circle>(overlay());
}

void CircleRenderer::addPath(gfx::GraphicsContext& context, const MapViewport& viewport) const {
    const auto shape = circle();
    // Adds nothing without a circle or for an empty viewport.
    if (!shape || viewport.isEmpty()) {
        return;
    }
    const gfx::Point middle = viewport.pointForCoordinate(shape->coordinate());
    const double radius = shape->radius() * viewport.pointsPerMetreAtLatitude(shape->coordinate().latitude);
    // One full turn from 0 to 2π, closed so that a fill or stroke treats it as a ring.
    context.addArc(middle, radius, 0, 2 * std::numbers::pi, false);
    context.closePath();
}

} // namespace map
