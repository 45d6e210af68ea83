/*
 * Draws the general control pictures: back and search glyphs, button backgrounds, scan-window
 * marks and line, photo frames and small dots. It also defines the shared makers glyphImage,
 * platedImage and buttonImage, which other families use. Each maker returns a recipe of a name, a
 * size and a lambda that draws into a cairo context of that size. Shapes come from addCircle,
 * addRoundedRect and drawGlyph, and colours from the palette.
 */
#include "tools/imagegen/Families.h"
#include "tools/imagegen/Shapes.h"

#include <string>
#include <utility>

namespace imagegen {

ImageRecipe glyphImage(std::string name, double width, double height, Glyph glyph, Colour colour,
                     double glyphSize) {
    // The caller fixes the glyph's size, not the picture. So a 50 by 30 picture can hold a 22-unit
    // glyph at its centre.
    return {std::move(name), width, height, [glyph, colour, glyphSize](cairo_t* cr, double w, double h) {
                drawGlyph(cr, glyph, colour, w / 2, h / 2, glyphSize);
            }};
}

ImageRecipe platedImage(std::string name, double size, Glyph glyph, Colour plate, Colour colour) {
    return {std::move(name), size, size, [glyph, plate, colour](cairo_t* cr, double w, double h) {
                // The plate fills the whole square and the glyph takes 58% of its width.
                addCircle(cr, w / 2, h / 2, w / 2);
                plate.apply(cr);
                cairo_fill(cr);
                drawGlyph(cr, glyph, colour, w / 2, h / 2, w * 0.58);
            }};
}

ImageRecipe buttonImage(std::string name, double size, Glyph glyph) {
    return {std::move(name), size, size, [glyph](cairo_t* cr, double w, double h) {
                // Inset by half a unit so the one-unit border lands on pixel centres and stays
                // inside the picture.
                addRoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
                palette::white.apply(cr);
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 1);
                palette::lightGrey.apply(cr);
                cairo_stroke(cr);
                drawGlyph(cr, glyph, palette::accent, w / 2, h / 2, w * 0.6);
            }};
}

namespace {

ImageRecipe buttonBackground(std::string name, Colour colour) {
    // Every button background is 200 by 40 with 6-unit corners; only the colour differs.
    return {std::move(name), 200, 40, [colour](cairo_t* cr, double w, double h) {
                addRoundedRect(cr, 0, 0, w, h, 6);
                colour.apply(cr);
                cairo_fill(cr);
            }};
}

// A corner of the scan window: the L's corner sits at the picture's centre, its arms point into the
// window, so that the mark can be centred on the window's corner point.
ImageRecipe scanCorner(std::string name, int dx, int dy) {
    // On 32 by 32 with dx=1 and dy=1, the horizontal arm covers x 14 to 32 at y 14 to 18. The
    // vertical arm covers x 14 to 18 at y 14 to 32. The L therefore opens right and down, as the
    // window's top-left corner does. A negative dx or dy turns that arm left or up instead; dx=-1
    // gives x 0 to 18.
    return {std::move(name), 32, 32, [dx, dy](cairo_t* cr, double w, double h) {
                const double cx = w / 2;
                const double cy = h / 2;
                const double arm = 16;
                const double thickness = 4;
                palette::accent.apply(cr);
                cairo_rectangle(cr, dx > 0 ? cx - thickness / 2 : cx - arm, cy - thickness / 2,
                                arm + thickness / 2, thickness);
                cairo_rectangle(cr, cx - thickness / 2, dy > 0 ? cy - thickness / 2 : cy - arm, thickness,
                                arm + thickness / 2);
                cairo_fill(cr);
            }};
}

void drawScanLine(cairo_t* cr, double w, double h) {
    // The gradient is clear at both ends and opaque in the middle, so the line fades out towards
    // the sides.
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(glow, 0, palette::accent.red, palette::accent.green,
                                      palette::accent.blue, 0);
    cairo_pattern_add_color_stop_rgba(glow, 0.5, palette::accent.red, palette::accent.green,
                                      palette::accent.blue, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, palette::accent.red, palette::accent.green,
                                      palette::accent.blue, 0);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 0, h / 2 - 1, w, 2);
    cairo_fill(cr);
    // The same gradient then covers the whole picture through a group painted at a quarter of its
    // strength. This gives a faint glow above and below the two-unit line.
    cairo_push_group(cr);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.25);
    // The pattern is released only after its second use.
    cairo_pattern_destroy(glow);
}

void drawBarBack(cairo_t* cr, double w, double h) {
    // A radius of half the height makes a pill, and black at 35% lets the screen behind show
    // through.
    addRoundedRect(cr, 0, 0, w, h, h / 2);
    Colour::rgb(0, 0, 0, 0.35).apply(cr);
    cairo_fill(cr);
    drawGlyph(cr, Glyph::ChevronLeft, palette::white, h / 2 + 4, h / 2, h * 0.6);
    // The shaft runs from just behind the chevron's point to half a height from the right end,
    // making an arrow with the chevron as its head.
    cairo_move_to(cr, h / 2 + 2, h / 2);
    cairo_line_to(cr, w - h / 2, h / 2);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    palette::white.apply(cr);
    cairo_stroke(cr);
}

void drawPhotoPlaceholder(cairo_t* cr, double w, double h) {
    addRoundedRect(cr, 0, 0, w, h, 10);
    palette::paleGrey.apply(cr);
    cairo_fill(cr);
    // A smaller clock sits lower right over the camera.
    drawGlyph(cr, Glyph::Camera, palette::lightGrey, w / 2, h / 2 - 6, w * 0.45);
    drawGlyph(cr, Glyph::Clock, palette::grey, w * 0.68, h * 0.7, w * 0.22);
}

} // namespace

ImageRecipes controlImages() {
    ImageRecipes recipes;
    recipes.push_back(glyphImage("back_normal", 30, 30, Glyph::ChevronLeft, palette::white, 20));
    recipes.push_back({"bar_back", 60, 24, drawBarBack});
    recipes.push_back({"white_line", 240, 1, [](cairo_t* cr, double w, double h) {
                         cairo_rectangle(cr, 0, 0, w, h);
                         palette::white.withAlpha(0.6).apply(cr);
                         cairo_fill(cr);
                     }});
    recipes.push_back(buttonBackground("login_button", palette::accentDeep));
    recipes.push_back(buttonBackground("message_normal", palette::lightGrey));
    recipes.push_back(glyphImage("remember_icon", 24, 24, Glyph::EyeOpen, palette::accent, 22));
    recipes.push_back(glyphImage("remember_icon_normal", 24, 24, Glyph::EyeClosed, palette::grey, 22));
    recipes.push_back(glyphImage("check_mark", 22, 22, Glyph::Check, palette::accent, 20));
    // ScanQR1 to ScanQR4 open right-down, left-down, right-up and left-up, for the window's
    // top-left, top-right, bottom-left and bottom-right corners.
    recipes.push_back(scanCorner("ScanQR1", 1, 1));
    recipes.push_back(scanCorner("ScanQR2", -1, 1));
    recipes.push_back(scanCorner("ScanQR3", 1, -1));
    recipes.push_back(scanCorner("ScanQR4", -1, -1));
    recipes.push_back({"ff_QRCodeScanLine", 300, 12, drawScanLine});
    recipes.push_back(glyphImage("search_icon", 30, 30, Glyph::Magnifier, palette::white, 20));
    recipes.push_back(glyphImage("day_normal", 50, 30, Glyph::Calendar, palette::white, 22));
    recipes.push_back({"circle", 30, 30, [](cairo_t* cr, double w, double h) {
                         addCircle(cr, w / 2, h / 2, w / 2);
                         palette::accent.apply(cr);
                         cairo_fill(cr);
                     }});
    recipes.push_back(glyphImage("up_icon", 20, 20, Glyph::ChevronUp, palette::grey, 14));
    recipes.push_back(glyphImage("down", 20, 20, Glyph::ChevronDown, palette::grey, 14));
    recipes.push_back({"selectphoto_icon", 80, 80, [](cairo_t* cr, double w, double h) {
                         // Inset by 1.5, half the 3-unit line, so the frame's outer edge meets the
                         // picture's edge without being clipped.
                         addRoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 10);
                         cairo_set_line_width(cr, 3);
                         palette::accent.apply(cr);
                         cairo_stroke(cr);
                     }});
    recipes.push_back({"load_photo_icon", 80, 80, drawPhotoPlaceholder});
    recipes.push_back({"red_dot", 10, 10, [](cairo_t* cr, double w, double h) {
                         addCircle(cr, w / 2, h / 2, w / 2);
                         palette::white.apply(cr);
                         cairo_fill(cr);
                         // The red disc is one unit smaller than the white one under it, leaving a
                         // one-unit white rim.
                         addCircle(cr, w / 2, h / 2, w / 2 - 1);
                         palette::red.apply(cr);
                         cairo_fill(cr);
                     }});
    return recipes;
}

} // namespace imagegen
