/*
 * Chooses and paints the backgrounds and hairlines of navigation bars and toolbars. Both kinds go
 * through fillOf, which ranks a bar tint over the view's own background colour, and that colour
 * over a default set by the bar style. A navigation bar's fill area grows upward by the status bar
 * height when its top sits at that height in window coordinates. ContentPainter also uses that
 * area as the bar's overflow.
 */
#include "platform/ui/render/BarPainter.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/Style.h"

#include <cmath>
#include <optional>

namespace ui::render {

namespace {

// A view's own background colour wins over the bar's default; the bar tint wins over both.
std::optional<Color> fillOf(const View& bar, std::optional<Color> barTint, BarStyle barStyle,
                            bool translucent) {
    if (barTint) {
        // Translucency keeps the tint's colour and scales its alpha by 0.96, so a fully opaque
        // tint ends at alpha 0.96.
        return translucent ? barTint->withAlpha(barTint->alpha * 0.96) : *barTint;
    }
    if (bar.backgroundColor()) {
        // Returning nothing leaves the view's own background colour showing, with no bar fill
        // painted over it.
        return std::nullopt;
    }
    const Color base = barStyle == BarStyle::Black ? Color::black() : style::kBarBackground;
    return translucent ? base.withAlpha(0.96) : base;
}

} // namespace

std::optional<Color> barFill(const NavigationBar& bar) {
    return fillOf(bar, bar.barTintColor(), bar.barStyle(), bar.isTranslucent());
}

std::optional<Color> barFill(const Toolbar& toolbar) {
    return fillOf(toolbar, toolbar.barTintColor(), toolbar.barStyle(), toolbar.isTranslucent());
}

Rect navigationBarArea(const NavigationBar& bar) {
    const Rect bounds = bar.bounds();
    const double topInWindow = bar.convertPointToView(bounds.origin, nullptr).y;
    // The top is compared to the status bar height within half a point. With a height of 20 and a
    // bar at y 20, the area starts 20 points above the bounds and is 20 points taller.
    if (std::abs(topInWindow - NavigationBar::kStatusBarHeight) < 0.5) {
        return {bounds.x(), bounds.y() - NavigationBar::kStatusBarHeight, bounds.width(),
                bounds.height() + NavigationBar::kStatusBarHeight};
    }
    return bounds;
}

void paintNavigationBar(cairo_t* cr, const NavigationBar& bar) {
    const Rect bounds = bar.bounds();
    if (const auto fill = barFill(bar)) {
        fillRect(cr, navigationBarArea(bar), *fill);
    }
    // The bottom hairline is drawn one device pixel up from the bottom edge, so it stays inside
    // the bounds.
    const double pixel = pixelInPoints(cr);
    hairline(cr, {bounds.minX(), bounds.maxY() - pixel}, {bounds.maxX(), bounds.maxY() - pixel},
             style::kBarHairline);
}

void paintToolbar(cairo_t* cr, const Toolbar& toolbar) {
    const Rect bounds = toolbar.bounds();
    if (const auto fill = barFill(toolbar)) {
        fillRect(cr, bounds, *fill);
    }
    // The toolbar's hairline lies on its top edge itself.
    hairline(cr, {bounds.minX(), bounds.minY()}, {bounds.maxX(), bounds.minY()}, style::kBarHairline);
}

} // namespace ui::render
