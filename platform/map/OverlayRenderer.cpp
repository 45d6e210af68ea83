/*
 * Draws an overlay through the subclass's addPath. The path is added once before filling and again
 * before stroking, and the renderer's opacity is multiplied into each colour's own alpha.
 */
#include "platform/map/OverlayRenderer.h"

#include "platform/gfx/GraphicsContext.h"

#include <algorithm>

namespace map {

OverlayRenderer::OverlayRenderer(std::shared_ptr<Overlay> overlay) : overlay_(std::move(overlay)) {}

void OverlayRenderer::setAlpha(double alpha) {
    // Opacity is held within 0 to 1, so 1.5 is stored as 1 and -0.2 as 0.
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

void OverlayRenderer::draw(gfx::GraphicsContext& context, const MapViewport& viewport) const {
    if (!overlay_ || alpha_ <= 0) {
        return;
    }
    if (fillColor_ && fillsPath()) {
        addPath(context, viewport);
        context.setFillColor(fillColor_->withAlpha(fillColor_->alpha * alpha_));
        context.fillPath();
    }
    if (strokeColor_ && lineWidth_ > 0) {
        addPath(context, viewport);
        context.setStrokeColor(strokeColor_->withAlpha(strokeColor_->alpha * alpha_));
        context.setLineWidth(lineWidth_);
        context.strokePath();
    }
}

} // namespace map
