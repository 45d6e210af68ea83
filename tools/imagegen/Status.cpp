/*
 * Lists the recipes for the home screen's status marks and buttons. These are four battery levels,
 * an unknown-level battery, three location-source marks, the menu button and the round home
 * buttons. The batteries share drawBatteryCase, which strokes the body and fills the terminal in
 * ink. battery then fills cells over it. Several home buttons repeat a glyph under a second name.
 */
#include "tools/imagegen/Families.h"
#include "tools/imagegen/Shapes.h"

namespace imagegen {
namespace {

constexpr double batteryWidth = 30;
constexpr double batteryHeight = 15;

void drawBatteryCase(cairo_t* cr, double w, double h) {
    // The body stops 5 points short of the right edge to leave room for the terminal at w - 3.5.
    // The stroke and the following fill both use the ink colour set here.
    addRoundedRect(cr, 1, 1, w - 5, h - 2, 2.5);
    cairo_set_line_width(cr, 1.5);
    palette::ink.apply(cr);
    cairo_stroke(cr);
    addRoundedRect(cr, w - 3.5, h / 2 - 3, 2.5, 6, 1);
    cairo_fill(cr);
}

// Four cells; `cells` of them filled, red when only one is left.
ImageRecipe battery(std::string name, int cells) {
    return {std::move(name), batteryWidth, batteryHeight, [cells](cairo_t* cr, double w, double h) {
                drawBatteryCase(cr, w, h);
                // The inner width is the body less 2 points each side: 30 - 5 - 4 = 21 points.
                // Taking away three 1-point gaps leaves four cells of 4.5 points each, starting at
                // x = 3.
                const double inner = w - 5 - 4;
                const double cell = (inner - 3 * 1) / 4;
                (cells == 1 ? palette::red : palette::accentDark).apply(cr);
                // All the cells are added to one path and filled together in the colour chosen
                // above.
                for (int i = 0; i < cells; ++i)
                    cairo_rectangle(cr, 3 + i * (cell + 1), 3, cell, h - 6);
                cairo_fill(cr);
            }};
}

// A level outside 0 to 100: the case crossed through.
void drawUnknownBattery(cairo_t* cr, double w, double h) {
    drawBatteryCase(cr, w, h);
    // A single slash from lower left to upper right across the case, in grey.
    cairo_move_to(cr, w / 2 - 5, h - 3.5);
    cairo_line_to(cr, w / 2 + 3, 3.5);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    palette::grey.apply(cr);
    cairo_stroke(cr);
}

void drawMenuButton(cairo_t* cr, double w, double h) {
    addRoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
    palette::white.apply(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    palette::lightGrey.apply(cr);
    cairo_stroke(cr);
    palette::accentDark.apply(cr);
    // Three bars at 32%, 50% and 68% of the height, each running from 28% to 72% of the width.
    for (double y : {h * 0.32, h * 0.5, h * 0.68})
        strokeLine(cr, w * 0.28, y, w * 0.72, y, 3);
}

} // namespace

ImageRecipes statusImages() {
    ImageRecipes recipes;
    // bat_0 to bat_3 show one to four cells, so level 0 shows one red cell rather than an empty
    // case.
    for (int level = 0; level <= 3; ++level)
        recipes.push_back(battery("bat_" + std::to_string(level), level + 1));
    // bat_255 is the crossed-through case, named for the level value it stands for.
    recipes.push_back({"bat_255", batteryWidth, batteryHeight, drawUnknownBattery});
    recipes.push_back(glyphImage("gps_icon", 20, 20, Glyph::Satellite, palette::accentDark, 18));
    recipes.push_back(glyphImage("lbs_icon", 20, 20, Glyph::Tower, palette::accentDark, 18));
    recipes.push_back(glyphImage("WIFI_icon", 20, 20, Glyph::Wifi, palette::accentDark, 18));

    recipes.push_back({"home_menu", 40, 40, drawMenuButton});
    const std::pair<const char*, Glyph> homeButtons[] = {
        {"home_call", Glyph::Handset},
        {"home_chat", Glyph::Microphone},
        {"home_school", Glyph::Shield},
        {"home_record", Glyph::Speech},
        {"home_album", Glyph::Photo},
        {"home_locate", Glyph::Crosshair},
        {"home_find", Glyph::Bell},
        {"home_zoom_in", Glyph::Plus},
        {"home_zoom_out", Glyph::Minus},
        {"home_show_watch", Glyph::Watch},
        {"home_show_phone", Glyph::Smartphone},
        // The names the home screen's layout looks up.
        {"home_guard", Glyph::Shield},
        {"home_message", Glyph::Speech},
        {"home_photo", Glyph::Photo},
        {"home_watch", Glyph::Watch},
        {"home_phone", Glyph::Smartphone},
    };
    for (const auto& [name, glyph] : homeButtons)
        recipes.push_back(buttonImage(name, 40, glyph));
    return recipes;
}

} // namespace imagegen
