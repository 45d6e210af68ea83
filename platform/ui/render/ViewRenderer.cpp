#include "platform/ui/render/ViewRenderer.h"

#include "platform/gfx/GraphicsContext.h"
#include "platform/ui/render/ContentPainter.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/KeptPicture.h"
#include "platform/ui/render/Presentation.h"

#include <algorithm>
#include <cairo.h>
#include <optional>
#include <utility>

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

// From the view's bounds into its superview's coordinates as it is shown: about its centre, by its
// transform (most views have none: a move alone).
struct Placement {
    AffineTransform transform;
    bool moves;

    Placement(const View& view, const Presentation& shown) : moves(shown.transform.isIdentity()) {
        const AffineTransform centred =
            AffineTransform::translation(-view.bounds().midX(), -view.bounds().midY());
        const AffineTransform placed = AffineTransform::translation(shown.center.x, shown.center.y);
        transform = moves ? centred.concat(placed) : centred.concat(shown.transform).concat(placed);
    }

    Rect apply(const Rect& rect) const {
        return moves ? rect.offsetBy(transform.tx, transform.ty) : transform.apply(rect);
    }
};

// The clip's bounding box in user space: nothing outside it shows.
Rect clipArea(cairo_t* cr) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

std::optional<Presentation> showsIn(const View& view, const Rect& area, double mediaTime);

// Whether the view, or anything of its subtree, can paint into the area (in its superview's
// coordinates): its bounds with their shadow, what its content paints beyond them, and, unless it
// clips, its subviews. Antialiased edges and strokes along an edge may reach a point further.
bool reaches(const View& view, const Presentation& shown, const Rect& area, double mediaTime) {
    constexpr double edge = 1;
    const Placement toSuperview(view, shown);
    const Rect bounds = view.bounds();
    const Layer& layer = view.layer();
    const double blur = std::max(0.0, layer.shadowRadius()) + edge;
    const Rect shadow =
        bounds.offsetBy(layer.shadowOffset().width, layer.shadowOffset().height).insetBy(-blur, -blur);
    if (toSuperview.apply(bounds.insetBy(-edge, -edge)).intersects(area) ||
        (layer.shadowOpacity() > 0 && toSuperview.apply(shadow).intersects(area))) {
        return true;
    }
    // Measured only now: laying a label's text out costs about as much as drawing it.
    if (const Rect overflow = ContentPainter::overflow(view);
        !overflow.isEmpty() && toSuperview.apply(overflow.insetBy(-edge, -edge)).intersects(area)) {
        return true;
    }
    if (view.clipsToBounds() || view.subviews().empty()) {
        return false;
    }
    const auto fromSuperview = toSuperview.transform.inverted();
    if (!fromSuperview) {
        return false;
    }
    const Rect inner = fromSuperview->apply(area);
    const std::vector<View::Ptr> subviews = view.subviewsToDrawIn(inner);
    return std::any_of(subviews.begin(), subviews.end(), [&](const View::Ptr& subview) {
        return showsIn(*subview, inner, mediaTime).has_value();
    });
}

// How the view is shown, when it is shown at all and can reach the area.
std::optional<Presentation> showsIn(const View& view, const Rect& area, double mediaTime) {
    if (view.isHidden()) {
        return std::nullopt;
    }
    const Presentation shown = Presentation::of(view, mediaTime);
    if (shown.alpha <= kInvisibleAlpha || !reaches(view, shown, area, mediaTime)) {
        return std::nullopt;
    }
    return shown;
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
    if (const auto shown = showsIn(view, clipArea(cr), mediaTime_)) {
        drawShown(cr, view, *shown);
    }
}

void ViewRenderer::drawShown(cairo_t* cr, View& view, const Presentation& shown) {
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
    // Painting may have laid out or added views (a table's cells): draw what is there now, and of
    // that only what can reach the clip (a map's pins far off screen cost nothing).
    const Rect area = clipArea(cr);
    std::vector<KeptPicture::Shown> shownSubviews;
    for (const View::Ptr& subview : view.subviewsToDrawIn(area)) {
        if (const auto shown = showsIn(*subview, area, mediaTime_)) {
            shownSubviews.emplace_back(subview, *shown);
        }
    }
    std::size_t keepable = 0;
    while (keepsPictures_ && keepable < shownSubviews.size() &&
           view.keepsPictureOf(*shownSubviews[keepable].first)) {
        ++keepable;
    }
    const auto drawFrom = [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            drawShown(cr, *shownSubviews[i].first, shownSubviews[i].second);
        }
    };
    if (keepable > 0) {
        KeptPicture::drawOrCopy(cr, view, std::span(shownSubviews).first(keepable), mediaTime_,
                                withTextsAndIcons_, [&] { drawFrom(0, keepable); });
    }
    drawFrom(keepable, shownSubviews.size());
    painter.paintOverlay(view);
    cairo_restore(cr);
    strokeRoundedRectInside(cr, bounds, cornerRadius, layer.borderWidth(), layer.borderColor());
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

} // namespace ui::render
