#pragma once

#include "platform/map/Circle.h"
#include "platform/map/OverlayRenderer.h"

namespace map {

// Fills and strokes a circle overlay.
class CircleRenderer : public OverlayRenderer {
public:
    explicit CircleRenderer(std::shared_ptr<Circle> circle);

    std::shared_ptr<Circle> circle() const;

protected:
    void addPath(gfx::GraphicsContext& context, const MapViewport& viewport) const override;
};

} // namespace map
