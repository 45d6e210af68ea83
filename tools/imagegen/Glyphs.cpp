/*
 * Draws each Glyph as paths in a unit square with y pointing down, then paints it in a single
 * colour. drawGlyph opens a cairo group, maps the unit square onto the requested square and calls
 * drawUnit, which hands each glyph to its own drawing function or draws it inline. Those functions
 * build paths and finish each one with the helpers here. fill and stroke paint opaque black with
 * OVER, while cut and cutStroke paint with CLEAR to erase holes from shapes drawn earlier in the
 * same group. The finished group becomes an alpha mask through which the requested colour is
 * painted.
 */
#include "tools/imagegen/Glyphs.h"

#include "tools/imagegen/Shapes.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace imagegen {
namespace {

constexpr double pi = std::numbers::pi;
// Default stroke width in unit-square units, so it scales with the glyph: at size 40 it becomes
// 3.6.
constexpr double line = 0.09;

// Glyphs are drawn as an opaque mask; holes are cut with the clear operator.
void fill(cairo_t* cr) {
    // Sets OVER before filling. cairo_fill consumes the path, so each shape must be built afresh
    // before the next fill, cut or stroke.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_fill(cr);
}

// Erases the alpha under the path's area within the glyph's group. It then goes back to OVER,
// because otherwise every later shape in the glyph would also become a hole.
void cut(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Round caps soften the ends of open strokes and round joins soften polygon corners. The width is
// read in the current user space, so 0.11 means 11% of the glyph's size.
void stroke(cairo_t* cr, double width = line) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Erases a band along the path, such as a line through a filled shape, then switches back to OVER.
void cutStroke(cairo_t* cr, double width) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    stroke(cr, width);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The first point uses move_to, so the points begin a new sub-path instead of joining any current
// point; later points are joined by straight segments. An empty list adds nothing, and the path
// stays open unless the caller closes it.
void polyline(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
}

// An arc of the circle (cx, cy, r) from angle a to b with an arrow head at b.
void arrowArc(cairo_t* cr, double cx, double cy, double r, double a, double b) {
    // Starting a new sub-path keeps the arc from being joined by a line to any current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, a, b);
    stroke(cr);
    // (ex, ey) is the arc's end and (tx, ty) the unit tangent in the direction of increasing
    // angle, which is how cairo_arc runs. The head's tip lies 0.12 ahead along the tangent and its
    // base spans 0.1 either side along the radius. With centre (0.5, 0.5), r 0.32 and b 0, the tip
    // is (0.82, 0.62) and the base runs from (0.92, 0.5) to (0.72, 0.5).
    const double ex = cx + r * std::cos(b);
    const double ey = cy + r * std::sin(b);
    const double tx = -std::sin(b);
    const double ty = std::cos(b);
    cairo_move_to(cr, ex + tx * 0.12, ey + ty * 0.12);
    cairo_line_to(cr, ex + std::cos(b) * 0.1, ey + std::sin(b) * 0.1);
    cairo_line_to(cr, ex - std::cos(b) * 0.1, ey - std::sin(b) * 0.1);
    cairo_close_path(cr);
    fill(cr);
}

// A head disc plus shoulders. The arc from π to 2π runs over the top of its circle because y
// points down, and closing it gives a half-disc with a flat base at y 0.92.
void person(cairo_t* cr) {
    addCircle(cr, 0.5, 0.32, 0.18);
    fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.5, 0.92, 0.34, pi, 2 * pi);
    cairo_close_path(cr);
    fill(cr);
}

void watch(cairo_t* cr) {
    // The strap is a tall narrow rectangle and the case is a wider square laid over it; the dial
    // is then cut from the case.
    addRoundedRect(cr, 0.36, 0.06, 0.28, 0.88, 0.06);
    fill(cr);
    addRoundedRect(cr, 0.24, 0.24, 0.52, 0.52, 0.14);
    fill(cr);
    addCircle(cr, 0.5, 0.5, 0.17);
    cut(cr);
    // The hands are stroked with OVER after the cut, so they stand inside the dial's hole.
    polyline(cr, {{0.5, 0.4}, {0.5, 0.5}, {0.57, 0.55}});
    stroke(cr, 0.06);
}

void gear(cairo_t* cr) {
    // All teeth form one closed outline. Each tooth adds two root points at radius 0.3 and two tip
    // points at radius 0.47, with the roots spread 1.4 times wider than the tips, which tapers the
    // teeth. The body disc of radius 0.34 then covers the roots, and the hub is cut out.
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * pi / teeth;
        // This is half a tip's width as an angle: π/8/2.2 ≈ 0.178 rad. Tooth 0 therefore has its
        // tips at ±0.178 rad and its roots at ±0.25 rad.
        const double half = pi / teeth / 2.2;
        const double points[4][2] = {
            {a - half * 1.4, 0.3}, {a - half, 0.47}, {a + half, 0.47}, {a + half * 1.4, 0.3}};
        for (int p = 0; p < 4; ++p) {
            const double x = 0.5 + points[p][1] * std::cos(points[p][0]);
            const double y = 0.5 + points[p][1] * std::sin(points[p][0]);
            // Only the very first point moves; every later point across all teeth is joined, so
            // one fill covers the whole rim.
            if (i == 0 && p == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    fill(cr);
    addCircle(cr, 0.5, 0.5, 0.34);
    fill(cr);
    addCircle(cr, 0.5, 0.5, 0.14);
    cut(cr);
}

void sliders(cairo_t* cr) {
    // Each row is {track y, knob x}. A track runs across the glyph, and a knob is filled on it at
    // the row's own position.
    const double rows[3][2] = {{0.25, 0.32}, {0.5, 0.66}, {0.75, 0.42}};
    for (const auto& row : rows) {
        polyline(cr, {{0.14, row[0]}, {0.86, row[0]}});
        stroke(cr, 0.07);
        addCircle(cr, row[1], row[0], 0.1);
        fill(cr);
    }
}

void heart(cairo_t* cr) {
    // The outline is two mirrored pairs of Béziers. It climbs the left lobe from the bottom point
    // (0.5, 0.88) to the notch at (0.5, 0.28), then goes over the right lobe and back down.
    cairo_move_to(cr, 0.5, 0.88);
    cairo_curve_to(cr, 0.15, 0.62, 0.04, 0.44, 0.09, 0.3);
    cairo_curve_to(cr, 0.15, 0.13, 0.4, 0.1, 0.5, 0.28);
    cairo_curve_to(cr, 0.6, 0.1, 0.85, 0.13, 0.91, 0.3);
    cairo_curve_to(cr, 0.96, 0.44, 0.85, 0.62, 0.5, 0.88);
    cairo_close_path(cr);
    fill(cr);
}

void book(cairo_t* cr) {
    // The cover is filled first, then three shapes are cut from it: a line down the spine at x
    // 0.32, a circle, and a half-disc of the same π-to-2π form as the person's shoulders.
    addRoundedRect(cr, 0.2, 0.08, 0.62, 0.84, 0.07);
    fill(cr);
    polyline(cr, {{0.32, 0.12}, {0.32, 0.88}});
    cutStroke(cr, 0.05);
    addCircle(cr, 0.57, 0.38, 0.1);
    cut(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.57, 0.7, 0.17, pi, 2 * pi);
    cairo_close_path(cr);
    cut(cr);
}

void simCard(cairo_t* cr) {
    // The five-point outline has its top-right corner clipped.
    polyline(cr, {{0.24, 0.08}, {0.6, 0.08}, {0.78, 0.26}, {0.78, 0.92}, {0.24, 0.92}});
    cairo_close_path(cr);
    fill(cr);
    // Cutting a 0.34 square and then refilling a 0.22 square inside it leaves the chip parted from
    // the card by a 0.06 gap on each side.
    addRoundedRect(cr, 0.34, 0.44, 0.34, 0.34, 0.05);
    cut(cr);
    addRoundedRect(cr, 0.4, 0.5, 0.22, 0.22, 0.03);
    fill(cr);
}

void fence(cairo_t* cr) {
    // A pentagon through five points at radius 0.42 around (0.5, 0.54), starting straight up at
    // −π/2 and stepping by 72°.
    for (int i = 0; i < 5; ++i) {
        const double a = -pi / 2 + i * 2 * pi / 5;
        if (i == 0)
            cairo_move_to(cr, 0.5 + 0.42 * std::cos(a), 0.54 + 0.42 * std::sin(a));
        else
            cairo_line_to(cr, 0.5 + 0.42 * std::cos(a), 0.54 + 0.42 * std::sin(a));
    }
    cairo_close_path(cr);
    const double dashes[] = {0.1, 0.07};
    // Dash lengths are in unit-square units, so the dashes scale with the glyph: 0.1 drawn, then
    // 0.07 skipped.
    cairo_set_dash(cr, dashes, 2, 0);
    stroke(cr, 0.07);
    // Dashing stays in cairo's state after the stroke, so clearing it keeps later strokes on this
    // context solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    // A map pin made of a disc and a downward triangle, with a small hole cut in the disc.
    addCircle(cr, 0.5, 0.46, 0.12);
    fill(cr);
    polyline(cr, {{0.4, 0.52}, {0.5, 0.7}, {0.6, 0.52}});
    cairo_close_path(cr);
    fill(cr);
    addCircle(cr, 0.5, 0.46, 0.05);
    cut(cr);
}

void clockFace(cairo_t* cr) {
    addCircle(cr, 0.5, 0.5, 0.4);
    fill(cr);
    // The hands are cut through the disc rather than drawn on it.
    polyline(cr, {{0.5, 0.26}, {0.5, 0.5}, {0.66, 0.6}});
    cutStroke(cr, 0.08);
}

// A crescent: a disc with a smaller one cut from its upper right.
void moon(cairo_t* cr) {
    addCircle(cr, 0.46, 0.54, 0.38);
    fill(cr);
    addCircle(cr, 0.66, 0.36, 0.3);
    cut(cr);
}

void history(cairo_t* cr) {
    // The arc sweeps 1.6π, from 1.25π to 2.85π, which leaves a 0.4π gap; arrowArc puts the head at
    // the end of the arc.
    arrowArc(cr, 0.5, 0.5, 0.36, -pi * 0.75 + 2 * pi, -pi * 0.75 + 2 * pi + 1.6 * pi);
    polyline(cr, {{0.5, 0.3}, {0.5, 0.5}, {0.64, 0.6}});
    stroke(cr, 0.08);
}

void photo(cairo_t* cr) {
    // The frame is stroked as an outline, then a range of peaks along its lower edge and a sun
    // disc are filled.
    addRoundedRect(cr, 0.1, 0.18, 0.8, 0.64, 0.08);
    stroke(cr, 0.08);
    polyline(cr, {{0.18, 0.74}, {0.4, 0.46}, {0.55, 0.63}, {0.66, 0.52}, {0.82, 0.74}});
    cairo_close_path(cr);
    fill(cr);
    addCircle(cr, 0.68, 0.34, 0.07);
    fill(cr);
}

void bell(cairo_t* cr) {
    // A flared body rises from (0.18, 0.74) to a dome whose top is at y 0.18. A clapper disc is
    // added below it and a knob on top.
    cairo_move_to(cr, 0.18, 0.74);
    cairo_line_to(cr, 0.26, 0.64);
    cairo_line_to(cr, 0.26, 0.44);
    cairo_curve_to(cr, 0.26, 0.26, 0.38, 0.18, 0.5, 0.18);
    cairo_curve_to(cr, 0.62, 0.18, 0.74, 0.26, 0.74, 0.44);
    cairo_line_to(cr, 0.74, 0.64);
    cairo_line_to(cr, 0.82, 0.74);
    cairo_close_path(cr);
    fill(cr);
    addCircle(cr, 0.5, 0.82, 0.08);
    fill(cr);
    addCircle(cr, 0.5, 0.15, 0.06);
    fill(cr);
}

void lock(cairo_t* cr) {
    cairo_new_sub_path(cr);
    // The shackle is the upper half of a circle, stroked. Its ends at y 0.42 meet the top of the
    // body drawn next.
    cairo_arc(cr, 0.5, 0.42, 0.18, pi, 2 * pi);
    stroke(cr, 0.09);
    addRoundedRect(cr, 0.2, 0.42, 0.6, 0.46, 0.07);
    fill(cr);
    // The keyhole is a cut circle with a cut slot running down from its centre.
    addCircle(cr, 0.5, 0.6, 0.07);
    cut(cr);
    cairo_rectangle(cr, 0.47, 0.6, 0.06, 0.15);
    cut(cr);
}

void trash(cairo_t* cr) {
    addRoundedRect(cr, 0.16, 0.2, 0.68, 0.08, 0.03);
    fill(cr);
    addRoundedRect(cr, 0.4, 0.1, 0.2, 0.12, 0.03);
    fill(cr);
    // A tapered can under the lid bar and handle, with three vertical slots cut through it.
    polyline(cr, {{0.24, 0.32}, {0.76, 0.32}, {0.71, 0.9}, {0.29, 0.9}});
    cairo_close_path(cr);
    fill(cr);
    for (double x : {0.4, 0.5, 0.6}) {
        polyline(cr, {{x, 0.44}, {x, 0.78}});
        cutStroke(cr, 0.05);
    }
}

void question(cairo_t* cr) {
    addCircle(cr, 0.5, 0.5, 0.44);
    fill(cr);
    cairo_new_sub_path(cr);
    // The hook runs from π over the top to 2.3π and down the right side. A line then continues it
    // to the stem's foot at (0.5, 0.6), and the whole stroke is cut from the disc.
    cairo_arc(cr, 0.5, 0.38, 0.13, pi, 2.3 * pi);
    cairo_line_to(cr, 0.5, 0.6);
    cutStroke(cr, 0.09);
    addCircle(cr, 0.5, 0.75, 0.055);
    cut(cr);
}

void info(cairo_t* cr) {
    addCircle(cr, 0.5, 0.5, 0.44);
    fill(cr);
    // Both the dot and the bar are cut from the disc.
    addCircle(cr, 0.5, 0.29, 0.065);
    cut(cr);
    addRoundedRect(cr, 0.44, 0.41, 0.12, 0.35, 0.03);
    cut(cr);
}

void warning(cairo_t* cr) {
    polyline(cr, {{0.5, 0.1}, {0.93, 0.86}, {0.07, 0.86}});
    cairo_close_path(cr);
    // The 0.08 stroke's round joins round off the triangle's corners. stroke_preserve keeps the
    // path, so the same triangle is filled afterwards. The path is closed, so no line caps show.
    cairo_set_line_width(cr, 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fill(cr);
    addRoundedRect(cr, 0.45, 0.36, 0.1, 0.28, 0.04);
    cut(cr);
    addCircle(cr, 0.5, 0.74, 0.055);
    cut(cr);
}

void school(cairo_t* cr) {
    polyline(cr, {{0.08, 0.44}, {0.5, 0.16}, {0.92, 0.44}});
    cairo_close_path(cr);
    fill(cr);
    // The roof and body overlap. The door, a round window under the peak and two square windows
    // are cut from them.
    cairo_rectangle(cr, 0.16, 0.42, 0.68, 0.46);
    fill(cr);
    cairo_rectangle(cr, 0.42, 0.64, 0.16, 0.24);
    cut(cr);
    addCircle(cr, 0.5, 0.4, 0.07);
    cut(cr);
    for (double x : {0.24, 0.66}) {
        cairo_rectangle(cr, x, 0.56, 0.1, 0.1);
        cut(cr);
    }
}

void house(cairo_t* cr) {
    polyline(cr, {{0.08, 0.5}, {0.5, 0.12}, {0.92, 0.5}});
    cairo_close_path(cr);
    fill(cr);
    // The roof and body overlap, and only the door is cut.
    cairo_rectangle(cr, 0.2, 0.46, 0.6, 0.42);
    fill(cr);
    cairo_rectangle(cr, 0.42, 0.62, 0.16, 0.26);
    cut(cr);
}

void shield(cairo_t* cr) {
    // Straight upper sides curve down to a point at the bottom, and a tick is cut through the
    // shield.
    cairo_move_to(cr, 0.5, 0.08);
    cairo_line_to(cr, 0.84, 0.2);
    cairo_line_to(cr, 0.84, 0.48);
    cairo_curve_to(cr, 0.84, 0.7, 0.68, 0.85, 0.5, 0.93);
    cairo_curve_to(cr, 0.32, 0.85, 0.16, 0.7, 0.16, 0.48);
    cairo_line_to(cr, 0.16, 0.2);
    cairo_close_path(cr);
    fill(cr);
    polyline(cr, {{0.34, 0.5}, {0.46, 0.62}, {0.67, 0.38}});
    cutStroke(cr, 0.08);
}

void satellite(cairo_t* cr) {
    // Rotates by −45° about the glyph's centre by moving the centre to the origin, rotating and
    // moving back. The body and both panels are laid out as a level row but appear diagonal, and a
    // cut line splits each panel.
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, -pi / 4);
    cairo_translate(cr, -0.5, -0.5);
    addRoundedRect(cr, 0.37, 0.35, 0.26, 0.3, 0.05);
    fill(cr);
    cairo_rectangle(cr, 0.04, 0.34, 0.28, 0.32);
    fill(cr);
    cairo_rectangle(cr, 0.68, 0.34, 0.28, 0.32);
    fill(cr);
    polyline(cr, {{0.18, 0.34}, {0.18, 0.66}});
    cutStroke(cr, 0.04);
    polyline(cr, {{0.82, 0.34}, {0.82, 0.66}});
    cutStroke(cr, 0.04);
    // Restoring here leaves the following signal arc unrotated; the paths already filled keep
    // their rotation because cairo fixes a path when it is added.
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    // The arc from π/2 to π is the lower-left quarter of its circle.
    cairo_arc(cr, 0.26, 0.74, 0.12, pi * 0.5, pi);
    stroke(cr, 0.06);
}

void tower(cairo_t* cr) {
    // The mast is an inverted V with a crossbar and a beacon disc at its top.
    polyline(cr, {{0.32, 0.9}, {0.5, 0.38}, {0.68, 0.9}});
    stroke(cr, 0.08);
    polyline(cr, {{0.39, 0.7}, {0.61, 0.7}});
    stroke(cr, 0.06);
    addCircle(cr, 0.5, 0.32, 0.08);
    fill(cr);
    // Two rings of waves at radii 0.18 and 0.32. Each ring is drawn as a right arc spanning ±0.22π
    // and a left arc spanning π ± 0.22π.
    for (double r : {0.18, 0.32}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.5, 0.32, r, -pi * 0.22, pi * 0.22);
        stroke(cr, 0.07);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.5, 0.32, r, pi * 0.78, pi * 1.22);
        stroke(cr, 0.07);
    }
}

void wifi(cairo_t* cr) {
    // Three arcs around (0.5, 0.84) run from −0.75π to −0.25π. Because y points down, that is the
    // 90° wedge facing straight up, and the dot sits at their centre.
    for (double r : {0.2, 0.38, 0.56}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.5, 0.84, r, -pi * 0.75, -pi * 0.25);
        stroke(cr, 0.1);
    }
    addCircle(cr, 0.5, 0.82, 0.07);
    fill(cr);
}

void smartphone(cairo_t* cr) {
    addRoundedRect(cr, 0.27, 0.06, 0.46, 0.88, 0.09);
    fill(cr);
    // The screen and the button are cut from the filled body.
    cairo_rectangle(cr, 0.33, 0.17, 0.34, 0.6);
    cut(cr);
    addCircle(cr, 0.5, 0.85, 0.045);
    cut(cr);
}

void handset(cairo_t* cr) {
    // A single filled outline built from straight lines and Béziers.
    cairo_move_to(cr, 0.2, 0.12);
    cairo_line_to(cr, 0.36, 0.1);
    cairo_line_to(cr, 0.44, 0.3);
    cairo_line_to(cr, 0.34, 0.4);
    cairo_curve_to(cr, 0.4, 0.52, 0.48, 0.6, 0.6, 0.66);
    cairo_line_to(cr, 0.7, 0.56);
    cairo_line_to(cr, 0.9, 0.64);
    cairo_line_to(cr, 0.88, 0.8);
    cairo_curve_to(cr, 0.86, 0.9, 0.76, 0.92, 0.66, 0.88);
    cairo_curve_to(cr, 0.4, 0.78, 0.22, 0.6, 0.12, 0.34);
    cairo_curve_to(cr, 0.08, 0.24, 0.1, 0.14, 0.2, 0.12);
    cairo_close_path(cr);
    fill(cr);
}

void camera(cairo_t* cr) {
    addRoundedRect(cr, 0.08, 0.28, 0.84, 0.56, 0.09);
    fill(cr);
    addRoundedRect(cr, 0.34, 0.18, 0.32, 0.16, 0.04);
    fill(cr);
    // Cutting a 0.18 circle and refilling a 0.1 circle leaves the lens as a disc inside a ring,
    // with a 0.08 gap between them.
    addCircle(cr, 0.5, 0.56, 0.18);
    cut(cr);
    addCircle(cr, 0.5, 0.56, 0.1);
    fill(cr);
}

void magnifier(cairo_t* cr) {
    // The lens ring is stroked and then a thicker handle is stroked from its lower right.
    addCircle(cr, 0.43, 0.43, 0.25);
    stroke(cr, 0.1);
    polyline(cr, {{0.62, 0.62}, {0.86, 0.86}});
    stroke(cr, 0.13);
}

void calendar(cairo_t* cr) {
    // The frame is stroked and a header band is filled over its top. Two binding rings cross the
    // top edge, then a grid of two rows of three day cells is filled.
    addRoundedRect(cr, 0.12, 0.2, 0.76, 0.68, 0.08);
    stroke(cr, 0.08);
    cairo_rectangle(cr, 0.12, 0.2, 0.76, 0.17);
    fill(cr);
    for (double x : {0.32, 0.68}) {
        polyline(cr, {{x, 0.1}, {x, 0.26}});
        stroke(cr, 0.08);
    }
    for (double y : {0.5, 0.68})
        for (double x : {0.26, 0.44, 0.62}) {
            cairo_rectangle(cr, x, y, 0.12, 0.1);
            fill(cr);
        }
}

void eyeOpen(cairo_t* cr) {
    // An almond made of two symmetric Béziers. Cutting a 0.18 circle and refilling a 0.1 circle
    // leaves the pupil with a gap around it.
    cairo_move_to(cr, 0.06, 0.5);
    cairo_curve_to(cr, 0.3, 0.16, 0.7, 0.16, 0.94, 0.5);
    cairo_curve_to(cr, 0.7, 0.84, 0.3, 0.84, 0.06, 0.5);
    cairo_close_path(cr);
    fill(cr);
    addCircle(cr, 0.5, 0.5, 0.18);
    cut(cr);
    addCircle(cr, 0.5, 0.5, 0.1);
    fill(cr);
}

void eyeClosed(cairo_t* cr) {
    // A downward-bowed lid stroked as an open curve, with four lashes below it. Each lashes row is
    // {x1, y1, x2, y2}.
    cairo_move_to(cr, 0.08, 0.42);
    cairo_curve_to(cr, 0.3, 0.72, 0.7, 0.72, 0.92, 0.42);
    stroke(cr, 0.08);
    const double lashes[4][4] = {
        {0.2, 0.56, 0.12, 0.7}, {0.4, 0.64, 0.37, 0.8}, {0.6, 0.64, 0.63, 0.8}, {0.8, 0.56, 0.88, 0.7}};
    for (const auto& l : lashes) {
        polyline(cr, {{l[0], l[1]}, {l[2], l[3]}});
        stroke(cr, 0.07);
    }
}

void microphone(cairo_t* cr) {
    // The corner radius 0.13 is half the 0.26 width, so the capsule has fully round ends.
    addRoundedRect(cr, 0.37, 0.08, 0.26, 0.5, 0.13);
    fill(cr);
    cairo_new_sub_path(cr);
    // The arc from 0 to π runs underneath the capsule because y points down, and forms the cradle
    // above the stand.
    cairo_arc(cr, 0.5, 0.42, 0.24, 0, pi);
    stroke(cr, 0.07);
    polyline(cr, {{0.5, 0.66}, {0.5, 0.86}});
    stroke(cr, 0.07);
    polyline(cr, {{0.34, 0.88}, {0.66, 0.88}});
    stroke(cr, 0.07);
}

void keyboard(cairo_t* cr) {
    addRoundedRect(cr, 0.06, 0.24, 0.88, 0.54, 0.08);
    fill(cr);
    for (double y : {0.33, 0.46})
        for (int i = 0; i < 6; ++i) {
            // Two rows of six keys at a pitch of 0.125. The last key starts at 0.14 + 5 × 0.125 =
            // 0.765 and ends at 0.845.
            cairo_rectangle(cr, 0.14 + i * 0.125, y, 0.08, 0.08);
            cut(cr);
        }
    // The wide bar below the two rows is cut the same way.
    cairo_rectangle(cr, 0.28, 0.6, 0.44, 0.08);
    cut(cr);
}

void link(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, -pi / 4);
    cairo_translate(cr, -0.5, -0.5);
    // Two stadium shapes, since a corner radius of 0.14 is half the 0.28 height, overlapping
    // between x 0.44 and 0.56. They are rotated −45° about the centre.
    addRoundedRect(cr, 0.06, 0.36, 0.5, 0.28, 0.14);
    stroke(cr, 0.09);
    addRoundedRect(cr, 0.44, 0.36, 0.5, 0.28, 0.14);
    stroke(cr, 0.09);
    cairo_restore(cr);
}

void swap(cairo_t* cr) {
    // A right-pointing arrow on top and a left-pointing one below, each a shaft and an open head
    // stroked at the default width.
    polyline(cr, {{0.14, 0.34}, {0.8, 0.34}});
    stroke(cr);
    polyline(cr, {{0.64, 0.18}, {0.82, 0.34}, {0.64, 0.5}});
    stroke(cr);
    polyline(cr, {{0.86, 0.68}, {0.2, 0.68}});
    stroke(cr);
    polyline(cr, {{0.36, 0.52}, {0.18, 0.68}, {0.36, 0.84}});
    stroke(cr);
}

void undo(cairo_t* cr) {
    // One stroke starts at (0.3, 0.82) and runs right to (0.54, 0.82), which is the arc's start at
    // π/2. arc_negative then decreases the angle through 0, round the right side at (0.8, 0.56) to
    // the top at (0.54, 0.3), and a line continues left to the head.
    cairo_move_to(cr, 0.3, 0.82);
    cairo_line_to(cr, 0.54, 0.82);
    cairo_arc_negative(cr, 0.54, 0.56, 0.26, pi / 2, -pi / 2);
    cairo_line_to(cr, 0.2, 0.3);
    stroke(cr, 0.1);
    polyline(cr, {{0.34, 0.16}, {0.18, 0.3}, {0.34, 0.44}});
    stroke(cr, 0.1);
}

void globe(cairo_t* cr) {
    addCircle(cr, 0.5, 0.5, 0.4);
    fill(cr);
    // Scaling turns the unit circle into the meridian ellipse, 0.18 wide by 0.4 high. Restoring
    // before cutStroke keeps the ellipse's shape, because cairo fixes the path when it is added.
    // The pen is then an even 0.05 wide rather than being squashed by the scale.
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_scale(cr, 0.18, 0.4);
    addCircle(cr, 0, 0, 1);
    cairo_restore(cr);
    cutStroke(cr, 0.05);
    polyline(cr, {{0.1, 0.5}, {0.9, 0.5}});
    cutStroke(cr, 0.05);
    polyline(cr, {{0.5, 0.1}, {0.5, 0.9}});
    cutStroke(cr, 0.05);
}

void foldedMap(cairo_t* cr) {
    // Zigzag top and bottom edges divide the map into three panels.
    polyline(cr, {{0.08, 0.22},
                  {0.36, 0.12},
                  {0.64, 0.22},
                  {0.92, 0.12},
                  {0.92, 0.78},
                  {0.64, 0.88},
                  {0.36, 0.78},
                  {0.08, 0.88}});
    cairo_close_path(cr);
    fill(cr);
    // The fold lines are cut along the panel joins at x 0.36 and 0.64.
    polyline(cr, {{0.36, 0.14}, {0.36, 0.78}});
    cutStroke(cr, 0.05);
    polyline(cr, {{0.64, 0.22}, {0.64, 0.86}});
    cutStroke(cr, 0.05);
}

void crosshair(cairo_t* cr) {
    // A ring and a centre dot. Each ticks row is {x1, y1, x2, y2}, and each tick runs from 0.06 to
    // 0.2 in from the edge.
    addCircle(cr, 0.5, 0.5, 0.3);
    stroke(cr, 0.08);
    addCircle(cr, 0.5, 0.5, 0.1);
    fill(cr);
    const double ticks[4][4] = {
        {0.5, 0.06, 0.5, 0.2}, {0.5, 0.8, 0.5, 0.94}, {0.06, 0.5, 0.2, 0.5}, {0.8, 0.5, 0.94, 0.5}};
    for (const auto& t : ticks) {
        polyline(cr, {{t[0], t[1]}, {t[2], t[3]}});
        stroke(cr, 0.08);
    }
}

void star(cairo_t* cr) {
    // Ten points 36° apart, starting straight up, around (0.5, 0.54). They alternate between an
    // outer radius of 0.46 for even i and an inner radius of 0.2 for odd i.
    for (int i = 0; i < 10; ++i) {
        const double a = -pi / 2 + i * pi / 5;
        const double r = i % 2 == 0 ? 0.46 : 0.2;
        if (i == 0)
            cairo_move_to(cr, 0.5 + r * std::cos(a), 0.54 + r * std::sin(a));
        else
            cairo_line_to(cr, 0.5 + r * std::cos(a), 0.54 + r * std::sin(a));
    }
    cairo_close_path(cr);
    fill(cr);
}

void speech(cairo_t* cr) {
    // The bubble and its tail are filled as separate shapes, then three dots are cut across the
    // middle at x 0.3, 0.5 and 0.7.
    addRoundedRect(cr, 0.08, 0.14, 0.84, 0.58, 0.16);
    fill(cr);
    polyline(cr, {{0.26, 0.66}, {0.22, 0.9}, {0.48, 0.7}});
    cairo_close_path(cr);
    fill(cr);
    for (double x : {0.3, 0.5, 0.7}) {
        addCircle(cr, x, 0.43, 0.06);
        cut(cr);
    }
}

void megaphone(cairo_t* cr) {
    // The horn outline comes first, then a handle under its narrow end, then a sound arc of ±π/3
    // to the right of its mouth.
    polyline(cr, {{0.1, 0.38}, {0.3, 0.38}, {0.74, 0.14}, {0.74, 0.8}, {0.3, 0.58}, {0.1, 0.58}});
    cairo_close_path(cr);
    fill(cr);
    polyline(cr, {{0.24, 0.58}, {0.3, 0.84}, {0.42, 0.84}, {0.38, 0.62}});
    cairo_close_path(cr);
    fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.78, 0.47, 0.14, -pi / 3, pi / 3);
    stroke(cr, 0.07);
}

// Draws glyph into the unit square in opaque black. Every Glyph has a case and there is no
// default, so a value outside the enumeration draws nothing. Returning the void call ends each
// case.
void drawUnit(cairo_t* cr, Glyph glyph) {
    switch (glyph) {
    case Glyph::ChevronLeft:
        polyline(cr, {{0.64, 0.14}, {0.3, 0.5}, {0.64, 0.86}});
        return stroke(cr, 0.11);
    case Glyph::ChevronUp:
        polyline(cr, {{0.14, 0.66}, {0.5, 0.3}, {0.86, 0.66}});
        return stroke(cr, 0.11);
    case Glyph::ChevronDown:
        polyline(cr, {{0.14, 0.34}, {0.5, 0.7}, {0.86, 0.34}});
        return stroke(cr, 0.11);
    case Glyph::Person:
        return person(cr);
    case Glyph::Watch:
        return watch(cr);
    case Glyph::Gear:
        return gear(cr);
    case Glyph::Sliders:
        return sliders(cr);
    case Glyph::Heart:
        return heart(cr);
    case Glyph::Book:
        return book(cr);
    case Glyph::SimCard:
        return simCard(cr);
    case Glyph::Fence:
        return fence(cr);
    case Glyph::History:
        return history(cr);
    case Glyph::Photo:
        return photo(cr);
    case Glyph::Bell:
        return bell(cr);
    case Glyph::Lock:
        return lock(cr);
    case Glyph::Trash:
        return trash(cr);
    case Glyph::Question:
        return question(cr);
    case Glyph::Info:
        return info(cr);
    case Glyph::Check:
        polyline(cr, {{0.18, 0.52}, {0.41, 0.74}, {0.82, 0.28}});
        return stroke(cr, 0.13);
    case Glyph::Cross:
        polyline(cr, {{0.22, 0.22}, {0.78, 0.78}});
        stroke(cr, 0.12);
        polyline(cr, {{0.78, 0.22}, {0.22, 0.78}});
        return stroke(cr, 0.12);
    case Glyph::Plus:
        polyline(cr, {{0.5, 0.16}, {0.5, 0.84}});
        stroke(cr, 0.12);
        polyline(cr, {{0.16, 0.5}, {0.84, 0.5}});
        return stroke(cr, 0.12);
    case Glyph::Minus:
        polyline(cr, {{0.16, 0.5}, {0.84, 0.5}});
        return stroke(cr, 0.12);
    case Glyph::ArrowUp:
        polyline(cr, {{0.5, 0.86}, {0.5, 0.2}});
        stroke(cr, 0.11);
        polyline(cr, {{0.22, 0.46}, {0.5, 0.18}, {0.78, 0.46}});
        return stroke(cr, 0.11);
    case Glyph::Sync:
        // Two arrows on opposite halves of the circle, each covering 0.75π, with their heads
        // chasing each other the same way round.
        arrowArc(cr, 0.5, 0.5, 0.32, pi * 1.1, pi * 1.85);
        return arrowArc(cr, 0.5, 0.5, 0.32, pi * 0.1, pi * 0.85);
    case Glyph::Megaphone:
        return megaphone(cr);
    case Glyph::Warning:
        return warning(cr);
    case Glyph::School:
        return school(cr);
    case Glyph::House:
        return house(cr);
    case Glyph::Shield:
        return shield(cr);
    case Glyph::Satellite:
        return satellite(cr);
    case Glyph::Tower:
        return tower(cr);
    case Glyph::Wifi:
        return wifi(cr);
    case Glyph::Smartphone:
        return smartphone(cr);
    case Glyph::Handset:
        return handset(cr);
    case Glyph::Camera:
        return camera(cr);
    case Glyph::Magnifier:
        return magnifier(cr);
    case Glyph::Calendar:
        return calendar(cr);
    case Glyph::EyeOpen:
        return eyeOpen(cr);
    case Glyph::EyeClosed:
        return eyeClosed(cr);
    case Glyph::Microphone:
        return microphone(cr);
    case Glyph::Keyboard:
        return keyboard(cr);
    case Glyph::Link:
        return link(cr);
    case Glyph::Swap:
        return swap(cr);
    case Glyph::Undo:
        return undo(cr);
    case Glyph::Globe:
        return globe(cr);
    case Glyph::FoldedMap:
        return foldedMap(cr);
    case Glyph::Crosshair:
        return crosshair(cr);
    case Glyph::Star:
        return star(cr);
    case Glyph::Speech:
        return speech(cr);
    case Glyph::Clock:
        return clockFace(cr);
    case Glyph::Moon:
        return moon(cr);
    }
}

} // namespace

// The save and restore bracket the group and the transform, so the caller's matrix, source and
// operator are back as they were afterwards.
void drawGlyph(cairo_t* cr, Glyph glyph, Colour colour, double centreX, double centreY, double size) {
    cairo_save(cr);
    // The group isolates the glyph, so its CLEAR cuts erase only what the glyph itself drew and
    // never the caller's drawing underneath.
    cairo_push_group(cr);
    // Maps the unit square onto the size-by-size square centred on the given point. For example,
    // centre (50, 50) with size 40 puts the unit corner (0, 0) at (30, 30).
    cairo_translate(cr, centreX - size / 2, centreY - size / 2);
    cairo_scale(cr, size, size);
    // Only the group's alpha matters to the mask, so the glyph is drawn in opaque black.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    drawUnit(cr, glyph);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    colour.apply(cr);
    // Paints the colour wherever the mask has alpha. The popped pattern belongs to the caller, so
    // it is destroyed here.
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
}

} // namespace imagegen
