#pragma once

#include "platform/map/OverlayRenderer.h"
#include "platform/map/Polyline.h"

namespace map {

// Strokes a polyline (a fill colour is ignored).
class PolylineRenderer : public OverlayRenderer {
public:
    explicit PolylineRenderer(std::shared_ptr<Polyline> polyline);

    std::shared_ptr<Polyline> polyline() const;

protected:
    void addPath(gfx::GraphicsContext& context, const MapViewport& viewport) const override;
    bool fillsPath() const override { return false; }
};

} // namespace map
