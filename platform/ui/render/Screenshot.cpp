/*
 * Draws a view tree with cairo: into a new ARGB32 image at a pixel scale, into PNG bytes or a file
 * made from that image, or into a surface the caller owns. Every path goes through drawTree, which
 * lays the tree out, paints the optional backdrop, draws the tree at the chosen media time and,
 * for a window, paints the keyboard last so it lies above everything.
 */
#include "platform/ui/render/Screenshot.h"

#include "platform/core/Paths.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MediaTime.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/KeyboardPainter.h"
#include "platform/ui/render/ViewRenderer.h"

#include <cairo.h>

namespace ui::render {

namespace {

void drawTree(View& view, cairo_t* cr, const ScreenshotOptions& options) {
    view.layoutIfNeeded();
    if (options.backdrop) {
        setColor(cr, *options.backdrop);
        cairo_paint(cr);
    }
    // With no media time given, the current media time decides the animation state.
    ViewRenderer renderer(options.mediaTime.value_or(currentMediaTime()), options.withTextsAndIcons);
    renderer.setKeepsPictures(options.keepsPictures);
    renderer.drawRoot(cr, view);
    if (dynamic_cast<Window*>(&view) && Keyboard::isVisible()) {
        paintKeyboard(cr, Keyboard::frame(), Keyboard::type());
    }
}

} // namespace

gfx::ImagePtr Screenshot::image(View& view, const ScreenshotOptions& options) {
    const double scale = options.scale.value_or(Screen::shared().scale());
    const Size size = view.bounds().size;
    // The pixel size is truncated and never below 1: a view 0.4 points wide at scale 2 gives 0.8,
    // then 0, then 1 pixel.
    const int width = std::max(1, static_cast<int>(size.width * scale));
    const int height = std::max(1, static_cast<int>(size.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Scaling the context lets the renderer draw in points.
    cairo_scale(cr, scale, scale);
    drawTree(view, cr, options);
    cairo_destroy(cr);
    // The surface is not destroyed here; it goes to the image together with its scale.
    return gfx::Image::adoptSurface(surface, scale);
}

std::string Screenshot::pngData(View& view, const ScreenshotOptions& options) {
    const gfx::ImagePtr picture = image(view, options);
    return picture ? picture->pngData() : std::string();
}

bool Screenshot::writePNG(View& view, const std::filesystem::path& path, const ScreenshotOptions& options) {
    const std::string bytes = pngData(view, options);
    // Empty bytes answer false without touching the file.
    if (bytes.empty()) {
        return false;
    }
    // A screenshot shows the children's names and positions: private like the rest of the app's files.
    return core::writeFileInPlace(path, bytes);
}

void Screenshot::drawInto(View& view, cairo_surface_t* surface, const ScreenshotOptions& options) {
    const Size size = view.bounds().size;
    // A view with no area leaves the surface as it was, which also keeps the divisions below away
    // from zero.
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    cairo_t* cr = cairo_create(surface);
    // Clearing first keeps an earlier frame's pixels from showing through; drawing then goes back
    // to normal compositing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Each axis is scaled on its own: a 750 by 1334 surface for a 375 by 667 view gives 2 and 2,
    // while unequal ratios stretch the picture.
    cairo_scale(cr, cairo_image_surface_get_width(surface) / size.width,
                cairo_image_surface_get_height(surface) / size.height);
    drawTree(view, cr, options);
    cairo_destroy(cr);
    // Flushed so the caller reads the finished pixels.
    cairo_surface_flush(surface);
}

} // namespace ui::render
