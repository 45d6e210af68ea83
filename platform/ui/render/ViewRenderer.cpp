#include "platform/ui/render/ViewRenderer.h"

#include "platform/gfx/GraphicsContext.h"
#include "platform/ui/render/ContentPainter.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/Presentation.h"

#include <cairo.h>

namespace ui::render {

namespace {

constexpr double kInvisibleAlpha = 0.01;

void setTransform(cairo_t* cr, const AffineTransform& t) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr, &matrix);
}

// A soft shadow of the layer's rounded bounds: rings of falling opacity out to the shadow radius.
void drawShadow(cairo_t* cr, const View& view, double cornerRadius) {
    const Layer& layer = view.layer();
    if (layer.shadowOpacity() <= 0 || !view.backgroundColor() || view.backgroundColor()->isClear()) {
        return;
    }
    const Rect shape = view.bounds().offsetBy(layer.shadowOffset().width, layer.shadowOffset().height);
    const double blur = std::max(0.0, layer.shadowRadius());
    const int rings = blur > 0 ? 4 : 1;
    const Color color = layer.shadowColor();
    for (int ring = rings; ring >= 1; --ring) {
        const double spread = blur * ring / rings;
        const double share = layer.shadowOpacity() / rings;
        fillRoundedRect(cr, shape.insetBy(-spread, -spread), cornerRadius + spread,
                        color.withAlpha(color.alpha * share));
    }
}

} // namespace

ViewRenderer::ViewRenderer(double mediaTime, bool withTextsAndIcons)
    : mediaTime_(mediaTime), withTextsAndIcons_(withTextsAndIcons) {}

void ViewRenderer::drawRoot(cairo_t* cr, View& view) {
    if (view.isHidden()) {
        return;
    }
    const Presentation shown = Presentation::of(view, mediaTime_);
    if (shown.alpha <= kInvisibleAlpha) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, -view.bounds().x(), -view.bounds().y());
    drawLayerAndContents(cr, view, shown.alpha, shown.cornerRadius);
    cairo_restore(cr);
}

void ViewRenderer::drawSubview(cairo_t* cr, View& view) {
    if (view.isHidden()) {
        return;
    }
    const Presentation shown = Presentation::of(view, mediaTime_);
    if (shown.alpha <= kInvisibleAlpha) {
        return;
    }
    const Rect bounds = view.bounds();
    cairo_save(cr);
    cairo_translate(cr, shown.center.x, shown.center.y);
    if (!shown.transform.isIdentity()) {
        const double determinant =
            shown.transform.a * shown.transform.d - shown.transform.b * shown.transform.c;
        if (std::abs(determinant) < 1e-9) {
            cairo_restore(cr); // scaled to nothing: nothing shows
            return;
        }
        setTransform(cr, shown.transform);
    }
    cairo_translate(cr, -bounds.width() / 2 - bounds.x(), -bounds.height() / 2 - bounds.y());
    drawLayerAndContents(cr, view, shown.alpha, shown.cornerRadius);
    cairo_restore(cr);
}

void ViewRenderer::drawDetached(cairo_t* cr, View& view, const Rect& frame) {
    view.setFrame(frame);
    view.layoutIfNeeded();
    drawSubview(cr, view);
}

void ViewRenderer::drawLayerAndContents(cairo_t* cr, View& view, double alpha, double cornerRadius) {
    const bool grouped = alpha < 1;
    if (grouped) {
        cairo_push_group(cr);
    }
    const Rect bounds = view.bounds();
    const Layer& layer = view.layer();
    drawShadow(cr, view, cornerRadius);
    cairo_save(cr);
    if (layer.masksToBounds()) {
        addRoundedRect(cr, bounds, cornerRadius);
        cairo_clip(cr);
    }
    if (const auto& background = view.backgroundColor()) {
        fillRoundedRect(cr, bounds, cornerRadius, *background);
    }
    ContentPainter painter(cr, *this);
    painter.paintContent(view);
    {
        gfx::GraphicsContext context(cr);
        view.draw(context);
    }
    // Painting may have laid out or added views (a table's cells): draw what is there now.
    const std::vector<View::Ptr> subviews = view.subviews();
    for (const View::Ptr& subview : subviews) {
        drawSubview(cr, *subview);
    }
    painter.paintOverlay(view);
    cairo_restore(cr);
    strokeRoundedRectInside(cr, bounds, cornerRadius, layer.borderWidth(), layer.borderColor());
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

} // namespace ui::render
