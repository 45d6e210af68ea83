#pragma once

#include "platform/gfx/Color.h"
#include "platform/map/Overlay.h"

#include <functional>
#include <memory>
#include <optional>

namespace gfx {
class GraphicsContext;
}

namespace map {

class MapViewport;

// How an overlay is drawn: its path filled and stroked with these colours (no colour: not filled,
// not stroked), the line width in points, and an opacity over both. The map's delegate makes one per
// overlay; the map keeps it while the overlay is shown.
class OverlayRenderer {
public:
    explicit OverlayRenderer(std::shared_ptr<Overlay> overlay);
    virtual ~OverlayRenderer() = default;
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    const std::shared_ptr<Overlay>& overlay() const { return overlay_; }

    const std::optional<gfx::Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<gfx::Color> color) { fillColor_ = color; }
    const std::optional<gfx::Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<gfx::Color> color) { strokeColor_ = color; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);

    // Draws into a context whose user space is the map view's bounds.
    void draw(gfx::GraphicsContext& context, const MapViewport& viewport) const;

protected:
    // Adds the overlay's outline to the context's path, in the viewport's points.
    virtual void addPath(gfx::GraphicsContext& context, const MapViewport& viewport) const = 0;
    // Lines are stroked, never filled.
    virtual bool fillsPath() const { return true; }

private:
    std::shared_ptr<Overlay> overlay_;
    std::optional<gfx::Color> fillColor_;
    std::optional<gfx::Color> strokeColor_;
    double lineWidth_ = 1.0;
    double alpha_ = 1.0;
};

} // namespace map
