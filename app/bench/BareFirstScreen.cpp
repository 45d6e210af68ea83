// The baseline of the start benchmark: a bare cairo and pango program that draws a screen of the
// first screen's kind (a bar, two fields, a button, two links, in DejaVu Sans at scale 2) and
// writes it as a PNG with cairo's own writer. What a start costs without the application.
//   first_screen_baseline PNG
#include <cairo.h>
#include <pango/pangocairo.h>

namespace {

void text(cairo_t* cr, PangoFontDescription* font, const char* words, double x, double y, double grey) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, words, -1);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

void box(cairo_t* cr, double x, double y, double width, double height, double r, double g, double b) {
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    box(cr, 0, 0, 320, 568, 1, 1, 1);
    box(cr, 0, 0, 320, 64, 0.97, 0.97, 0.97);
    box(cr, 30, 150, 260, 40, 0.7, 0.7, 0.7);
    box(cr, 31, 151, 258, 38, 1, 1, 1);
    box(cr, 30, 200, 260, 40, 0.7, 0.7, 0.7);
    box(cr, 31, 201, 258, 38, 1, 1, 1);
    box(cr, 30, 262, 260, 44, 0.47, 0.78, 0.26);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 16px");
    text(cr, font, "13800000001", 32, 160, 0);
    text(cr, font, "••••••", 32, 210, 0);
    text(cr, font, "Sign in", 130, 273, 1);
    text(cr, font, "Register", 43, 323, 0.35);
    text(cr, font, "Forgot password", 170, 323, 0.35);
    pango_font_description_free(font);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, argv[1]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written ? 0 : 1;
}
