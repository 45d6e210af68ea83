/*
 * Builds the recipes for the head pictures: a user head, a picture for each relation code 1 to 8,
 * and a normal and a pressed button for codes 1 to 7. drawRelation chooses between a face, which
 * drawFace paints from a row of relationLooks, and a disc carrying a person glyph. relationButton
 * puts that picture inside a ring. Each recipe pairs a name and a pixel size with a lambda that
 * draws at that size, capturing the code it needs by value.
 */
#include "tools/imagegen/Families.h"
#include "tools/imagegen/Shapes.h"

#include <numbers>

namespace imagegen {
namespace {

constexpr double pi = std::numbers::pi;

// Long hair and Bun are painted behind the face; BaldSides replaces the fringe with two tufts at
// the sides of the head.
enum class Hair { Short, Long, BaldSides, Bun };

// How a relation's picture looks: the plate colour, hair, and the extras that tell the elders apart.
struct Look {
    Colour plate;
    Colour shirt;
    Colour hair;
    Hair style;
    bool glasses;
    bool moustache;
};

constexpr Colour darkHair = Colour::rgb(70, 52, 40);
constexpr Colour greyHair = Colour::rgb(196, 198, 200);

// An upper half-disc 4% wider than the face and raised by 0.12 r. It covers the crown and leaves a
// straight edge across the forehead.
void drawFringe(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - 0.12 * r, r * 1.04, pi, 2 * pi);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Paints from back to front, so each part covers what came before it. At size 60 the face centre
// is (30, 25.8) and its radius is 13.2.
void drawFace(cairo_t* cr, const Look& look, double size) {
    const double cx = size / 2;
    const double cy = size * 0.43;
    const double r = size * 0.22;

    // The plate circle is filled and then kept as the clip, so the shirt and the long hair stay
    // inside the round picture. The save lets the final restore remove the clip.
    addCircle(cr, cx, cx, cx);
    look.plate.apply(cr);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);

    cairo_new_sub_path(cr);
    // The shoulders are the top half of a circle centred below the picture, with their top at 0.66
    // of the size; the clip trims the rest.
    cairo_arc(cr, cx, size * 1.04, size * 0.38, pi, 2 * pi);
    look.shirt.apply(cr);
    cairo_fill(cr);

    look.hair.apply(cr);
    // Long hair is a rounded block drawn before the skin, so only its edges show around the face.
    if (look.style == Hair::Long) {
        addRoundedRect(cr, cx - 1.18 * r, cy - 1.08 * r, 2.36 * r, 2.2 * r, r);
        cairo_fill(cr);
    }
    if (look.style == Hair::Bun) {
        addCircle(cr, cx, cy - 1.08 * r, 0.4 * r);
        cairo_fill(cr);
    }

    addCircle(cr, cx, cy, r);
    palette::skin.apply(cr);
    cairo_fill(cr);

    // The hair colour is applied again, because painting the skin changed the source.
    look.hair.apply(cr);
    if (look.style == Hair::BaldSides) {
        addCircle(cr, cx - 0.95 * r, cy - 0.15 * r, 0.3 * r);
        addCircle(cr, cx + 0.95 * r, cy - 0.15 * r, 0.3 * r);
        cairo_fill(cr);
    } else {
        drawFringe(cr, cx, cy, r);
    }
    if (look.moustache) {
        // Scales a unit circle into an ellipse 0.36 r by 0.12 r, placed below the eyes. The fill
        // can follow the restore because the path is fixed when it is added.
        cairo_save(cr);
        cairo_translate(cr, cx, cy + 0.42 * r);
        cairo_scale(cr, 0.36 * r, 0.12 * r);
        addCircle(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_fill(cr);
    }

    palette::ink.apply(cr);
    addCircle(cr, cx - 0.38 * r, cy + 0.08 * r, 0.1 * r);
    addCircle(cr, cx + 0.38 * r, cy + 0.08 * r, 0.1 * r);
    cairo_fill(cr);
    // The glasses reuse the ink source. The two rims around the eyes and the bridge between them
    // are stroked as one path.
    if (look.glasses) {
        cairo_set_line_width(cr, 0.07 * r);
        addCircle(cr, cx - 0.38 * r, cy + 0.08 * r, 0.24 * r);
        addCircle(cr, cx + 0.38 * r, cy + 0.08 * r, 0.24 * r);
        cairo_move_to(cr, cx - 0.14 * r, cy + 0.08 * r);
        cairo_line_to(cr, cx + 0.14 * r, cy + 0.08 * r);
        cairo_stroke(cr);
    }
    // Only faces without a moustache get a mouth. The arc from 0.2π to 0.8π is the lower part of
    // its circle because y points down, which makes a smile.
    if (!look.moustache) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + 0.3 * r, 0.3 * r, 0.2 * pi, 0.8 * pi);
        cairo_set_line_width(cr, 0.08 * r);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The relations in code order 1 to 6: father, mother, grandpa, grandma, grandfather, grandmother.
constexpr Look relationLooks[] = {
    {Colour::rgb(96, 160, 220), Colour::rgb(52, 92, 150), darkHair, Hair::Short, false, false},
    {Colour::rgb(240, 146, 168), Colour::rgb(200, 70, 110), darkHair, Hair::Long, false, false},
    {Colour::rgb(120, 190, 200), Colour::rgb(60, 120, 130), greyHair, Hair::BaldSides, true, false},
    {Colour::rgb(196, 156, 214), Colour::rgb(130, 90, 160), greyHair, Hair::Bun, false, false},
    {Colour::rgb(150, 196, 120), Colour::rgb(90, 130, 60), greyHair, Hair::Short, false, true},
    {Colour::rgb(244, 186, 100), Colour::rgb(196, 120, 40), greyHair, Hair::Long, true, false},
};

// Indexed by code − 1, like relationLooks, to give the buttons their names.
constexpr const char* relationNames[] = {"father",  "mother",      "grandpa",
                                         "grandma", "grandfather", "grandmother"};

// A relation picture: faces for codes 1 to 6, a person for a custom relation (7), and a person
// waiting (8, the pending association request).
void drawRelation(cairo_t* cr, int code, double size) {
    if (code >= 1 && code <= 6)
        return drawFace(cr, relationLooks[code - 1], size);
    // Codes 7 and 8 reach this point, and so does any code outside 1 to 8, which gets a light grey
    // disc and no badge.
    addCircle(cr, size / 2, size / 2, size / 2);
    (code == 7 ? palette::accentDark : palette::lightGrey).apply(cr);
    cairo_fill(cr);
    drawGlyph(cr, Glyph::Person, palette::white, size / 2, size * 0.54, size * 0.62);
    if (code == 8) {
        // For code 8, a badge at the lower right: a white disc under an orange clock.
        addCircle(cr, size * 0.76, size * 0.76, size * 0.2);
        palette::white.apply(cr);
        cairo_fill(cr);
        drawGlyph(cr, Glyph::Clock, palette::orange, size * 0.76, size * 0.76, size * 0.36);
    }
}

// A relation button's background: the picture inside a ring, grey when normal and accent when chosen.
ImageRecipe relationButton(std::string name, int code, bool chosen) {
    return {std::move(name), 70, 70, [code, chosen](cairo_t* cr, double w, double) {
                // The ring's circle is set in by half its width, so the stroke stays inside the
                // square. A chosen 70-wide button has a radius of 35 − 2 = 33.
                const double ring = chosen ? 4 : 2;
                addCircle(cr, w / 2, w / 2, w / 2 - ring / 2);
                cairo_set_line_width(cr, ring);
                (chosen ? palette::accentDark : palette::lightGrey).apply(cr);
                cairo_stroke(cr);
                // The picture sits 6 inside each edge, so it is 70 − 12 = 58 across.
                const double inset = 6;
                cairo_save(cr);
                cairo_translate(cr, inset, inset);
                drawRelation(cr, code, w - 2 * inset);
                cairo_restore(cr);
            }};
}

} // namespace

ImageRecipes headImages() {
    ImageRecipes recipes;
    // The recipes come out in a fixed order: this user head, then head_1 to head_8, then a normal
    // and a pressed button for each code 1 to 7. That makes 23 in all.
    recipes.push_back({"user_head_normal", 80, 80, [](cairo_t* cr, double w, double h) {
                         addCircle(cr, w / 2, h / 2, w / 2);
                         palette::accentPale.apply(cr);
                         cairo_fill(cr);
                         drawGlyph(cr, Glyph::Person, palette::white, w / 2, h * 0.55, w * 0.66);
                     }});
    for (int code = 1; code <= 8; ++code)
        recipes.push_back({"head_" + std::to_string(code), 60, 60,
                         [code](cairo_t* cr, double w, double) { drawRelation(cr, code, w); }});
    for (int code = 1; code <= 7; ++code) {
        // Code 7 has no entry in relationNames, so its buttons take the stem custom.
        const std::string stem = code == 7 ? "custom" : relationNames[code - 1];
        recipes.push_back(relationButton(stem + "_normal", code, false));
        recipes.push_back(relationButton(stem + "_pressed", code, true));
    }
    return recipes;
}

} // namespace imagegen
