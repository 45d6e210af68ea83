/*
 * Lists the recipes for the map's markers: the watch badge, teardrop pins for the phone, the
 * school and the home, the history dot, the replay callout and two map-type buttons. addPin builds
 * the outline shared by every pin. pin fills that outline, rims it in white and puts the glyph on
 * a white disc in the head. Each drawer works in the recipe's points on a transparent canvas.
 */
#include "tools/imagegen/Families.h"
#include "tools/imagegen/Shapes.h"

#include <cmath>
#include <numbers>

namespace imagegen {
namespace {

constexpr double pi = std::numbers::pi;

// A teardrop pin whose tip touches the bottom centre of the picture.
void addPin(cairo_t* cr, double w, double h) {
    // The head circle is inset 1.5 points so the 1.5-point rim stays inside. The sides leave the
    // tip along tangents to that circle, at the angle whose cosine is radius over tip distance.
    // Example: 32 by 40 gives radius 14.5, centre 16, distance 23 and spread about 0.89 radians.
    // The distance must be at least the radius; 44 by 44 leaves 21 against 20.5.
    const double radius = w / 2 - 1.5;
    const double centreY = radius + 1.5;
    const double tipDistance = h - 1 - centreY;
    const double spread = std::acos(radius / tipDistance);
    cairo_move_to(cr, w / 2, h - 1);
    // arc_negative goes the long way, over the top, from the right tangent point to the left one.
    // The path starts from the tip, and close_path adds the line back to the tip.
    cairo_arc_negative(cr, w / 2, centreY, radius, pi / 2 - spread, pi / 2 + spread);
    cairo_close_path(cr);
}

ImageRecipe pin(std::string name, double w, double h, Colour colour, Glyph glyph) {
    return {std::move(name), w, h, [colour, glyph](cairo_t* cr, double width, double height) {
                addPin(cr, width, height);
                colour.apply(cr);
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 1.5);
                palette::white.apply(cr);
                cairo_stroke(cr);
                // The head radius is recomputed as addPin computes it, so the disc and the glyph
                // sit centred in the head.
                const double radius = width / 2 - 1.5;
                addCircle(cr, width / 2, radius + 1.5, radius * 0.68);
                palette::white.apply(cr);
                cairo_fill(cr);
                drawGlyph(cr, glyph, colour, width / 2, radius + 1.5, radius * 1.05);
            }};
}

// The watch on the map is drawn centred on its position, so it is a round badge rather than a pin.
void drawWatchBadge(cairo_t* cr, double w, double h) {
    addCircle(cr, w / 2, h / 2, w / 2);
    // The outer disc is a quarter-opaque halo 6 points wide, then a white ring 2 points wide, then
    // the dark centre.
    palette::accentDark.withAlpha(0.25).apply(cr);
    cairo_fill(cr);
    addCircle(cr, w / 2, h / 2, w / 2 - 6);
    palette::white.apply(cr);
    cairo_fill(cr);
    addCircle(cr, w / 2, h / 2, w / 2 - 8);
    palette::accentDark.apply(cr);
    cairo_fill(cr);
    drawGlyph(cr, Glyph::Watch, palette::white, w / 2, h / 2, w * 0.42);
}

// The callout box behind the replay marker's labels, with its pointer at the bottom.
void drawInfoWindow(cairo_t* cr, double w, double h) {
    // The box leaves 10 points for the pointer and 1 for the stroke. On 100 by 91 the box is 80
    // points tall, and the pointer runs from y 80 down to its tip at 90.
    const double pointer = 10;
    const double boxHeight = h - pointer - 1;
    addRoundedRect(cr, 1, 1, w - 2, boxHeight, 8);
    cairo_move_to(cr, w / 2 - pointer, boxHeight);
    cairo_line_to(cr, w / 2, h - 1);
    cairo_line_to(cr, w / 2 + pointer, boxHeight);
    cairo_close_path(cr);
    palette::white.withAlpha(0.96).apply(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    palette::lightGrey.apply(cr);
    cairo_stroke(cr);
}

} // namespace

ImageRecipes mapImages() {
    ImageRecipes recipes;
    recipes.push_back({"location_watch", 40, 40, drawWatchBadge});
    recipes.push_back(pin("myLocation_icon", 44, 44, palette::teal, Glyph::Smartphone));
    recipes.push_back(pin("school_pin", 32, 40, palette::orange, Glyph::School));
    recipes.push_back(pin("home_pin", 32, 40, palette::accentDark, Glyph::House));
    recipes.push_back({"history_point", 12, 12, [](cairo_t* cr, double w, double h) {
                         addCircle(cr, w / 2, h / 2, w / 2);
                         palette::white.apply(cr);
                         cairo_fill(cr);
                         addCircle(cr, w / 2, h / 2, w / 2 - 2);
                         palette::accentDark.apply(cr);
                         cairo_fill(cr);
                     }});
    recipes.push_back({"bg_infoWindow", 100, 91, drawInfoWindow});
    recipes.push_back(buttonImage("satellite_maps", 40, Glyph::Globe));
    recipes.push_back(buttonImage("planar_map", 40, Glyph::FoldedMap));
    return recipes;
}

} // namespace imagegen
