/*
 * Lists the recipes for the application's icon and its small interface pictures: left menu,
 * settings, message-record, phone-book and school-guardian marks. Most entries come from
 * glyphImage or platedImage, with a palette colour chosen for the background they sit on. Two
 * local drawers add the app icon and the row backgrounds. iconImages only builds recipes; each
 * drawing function runs later, when a writer draws the picture at scale 2. The name strings become
 * the file names, so they must stay spelled as they are.
 */
#include "tools/imagegen/Families.h"
#include "tools/imagegen/Shapes.h"

#include <numbers>

namespace imagegen {
namespace {

// Pairs a resource name with its glyph so each group below can be pushed in one loop.
struct NamedGlyph {
    const char* name;
    Glyph glyph;
};

// The application's own icon: a white location pin holding a watch, on the accent colour.
void drawAppIcon(cairo_t* cr, double w, double h) {
    // The corner radius is 22% of the width: 13.2 points on the 60-point icon, below the half-side
    // cap that addRoundedRect applies.
    addRoundedRect(cr, 0, 0, w, h, w * 0.22);
    palette::accent.apply(cr);
    cairo_fill(cr);
    // The pin's round head is centred at 42% of the height, with a radius of 26% of the width. On
    // 60 by 60 that puts it at (30, 25.2) with radius 15.6.
    const double cx = w / 2;
    const double cy = h * 0.42;
    const double r = w * 0.26;
    // The outline starts at the tip, 86% down, and curves up the left side to the head's leftmost
    // point. It runs the upper half circle from pi to 2 pi, then mirrors the curve back down to
    // the tip.
    cairo_move_to(cr, cx, h * 0.86);
    cairo_curve_to(cr, cx - r * 0.6, h * 0.7, cx - r, cy + r * 0.6, cx - r, cy);
    cairo_arc(cr, cx, cy, r, std::numbers::pi, 2 * std::numbers::pi);
    cairo_curve_to(cr, cx + r, cy + r * 0.6, cx + r * 0.6, h * 0.7, cx, h * 0.86);
    cairo_close_path(cr);
    palette::white.apply(cr);
    cairo_fill(cr);
    // The glyph is centred on the head and sized from 1.3 times the head radius, in the accent
    // colour over the white pin.
    drawGlyph(cr, Glyph::Watch, palette::accent, cx, cy, r * 1.3);
}

// Every row background is 300 by 124 points. The rectangle is inset half a point, so the 1-point
// border lies within the picture, on whole pixels at scale 2.
ImageRecipe rowBackground(std::string name, Colour fill, Colour border) {
    return {std::move(name), 300, 124, [fill, border](cairo_t* cr, double w, double h) {
                addRoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
                fill.apply(cr);
                // fill_preserve keeps the path, so the same outline is then stroked in the border
                // colour.
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 1);
                border.apply(cr);
                cairo_stroke(cr);
            }};
}

} // namespace

ImageRecipes iconImages() {
    ImageRecipes recipes;
    recipes.push_back({"icon", 60, 60, drawAppIcon});

    // Left menu rows: white on the menu's coloured panel.
    const NamedGlyph leftMenuRows[] = {
        {"baby_head", Glyph::Person},  {"watch_setting", Glyph::Sliders}, {"health_management", Glyph::Heart},
        {"watch_icon", Glyph::Watch},  {"address_book", Glyph::Book},     {"watch_fare", Glyph::SimCard},
        {"ele_icon", Glyph::Fence},    {"history_icon", Glyph::History},  {"iconfont-xiangce", Glyph::Photo},
        {"setting_icon", Glyph::Gear},
    };
    // Each left menu row is a 24 by 24 picture, with the same size argument for every row.
    for (const auto& row : leftMenuRows)
        recipes.push_back(glyphImage(row.name, 24, 24, row.glyph, palette::white, 22));
    recipes.push_back(glyphImage("left_switch_watch", 30, 30, Glyph::Swap, palette::white, 24));
    recipes.push_back(glyphImage("left_add_watch", 30, 30, Glyph::Plus, palette::white, 22));

    // Marks on white screens: the darker accent, which reads on white as an icon must.
    recipes.push_back(glyphImage("sleep_quality_icon", 40, 40, Glyph::Moon, palette::accentDark, 32));
    recipes.push_back(glyphImage("fence_map_icon", 24, 24, Glyph::Fence, palette::accentDark, 22));

    // Application settings rows: accent on the white table.
    const NamedGlyph settingsRows[] = {
        {"alerts_icon", Glyph::Bell},   {"change_password", Glyph::Lock}, {"clean_cache", Glyph::Trash},
        {"help_icon", Glyph::Question}, {"about_icon", Glyph::Info},
    };
    for (const auto& row : settingsRows)
        recipes.push_back(glyphImage(row.name, 24, 24, row.glyph, palette::accent, 22));

    // Message record types: white symbols on round plates.
    const NamedGlyph recordTypes[] = {
        {"bangding_watch", Glyph::Link},      {"agree_icon", Glyph::Check},
        {"dele_bangding_icon", Glyph::Cross}, {"update_watch", Glyph::ArrowUp},
        {"load_watch", Glyph::Sync},          {"book_watch", Glyph::Book},
        {"baby_watch", Glyph::Person},        {"gonggao_icon", Glyph::Megaphone},
        {"school_small_icon", Glyph::School},
    };
    // The Cross type is the only one with a red plate; every other record type uses the accent
    // plate.
    for (const auto& type : recordTypes)
        recipes.push_back(platedImage(type.name, 30, type.glyph,
                                    type.glyph == Glyph::Cross ? palette::red : palette::accent,
                                    palette::white));
    recipes.push_back(platedImage("alert", 30, Glyph::Warning, palette::orange, palette::white));

    // Phone book row marks.
    recipes.push_back(glyphImage("watch_type", 20, 20, Glyph::Watch, palette::accent, 18));
    recipes.push_back(glyphImage("APP_type", 20, 20, Glyph::Smartphone, palette::accent, 18));
    recipes.push_back(platedImage("govenment_icon", 20, Glyph::Star, palette::orange, palette::white));
    recipes.push_back(platedImage("me_icon", 20, Glyph::Person, palette::accent, palette::white));

    // School guardian rows.
    recipes.push_back(glyphImage("school_guardian", 30, 30, Glyph::Shield, palette::accent, 26));
    recipes.push_back(glyphImage("jinggao_", 30, 30, Glyph::Warning, palette::orange, 26));
    // The grey and yellow rows differ only in their fill and border colours.
    recipes.push_back(rowBackground("wan_gray_bg", palette::paleGrey, palette::lightGrey));
    recipes.push_back(rowBackground("wan_yellow_bg", palette::paleYellow, Colour::rgb(240, 214, 140)));
    return recipes;
}

} // namespace imagegen
