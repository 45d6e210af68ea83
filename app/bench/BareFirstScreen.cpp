// The baseline of the start benchmark: a bare cairo and pango program that draws a screen of the
// first screen's kind (a bar, two fields, a button, two links, in DejaVu Sans at scale 2) and
// writes it as a PNG through libpng as the application's screenshot writes its own: 8-bit RGBA, not
// premultiplied, rows unfiltered, zlib's fastest level. What a start costs without the application.
//   first_screen_baseline PNG
#include <cairo.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <pango/pangocairo.h>
#include <png.h>
#include <vector>

namespace {

// One row of cairo's premultiplied ARGB as the file's RGBA, as cairo's own writer converts it.
void unpremultiplyRow(const unsigned char* argb, int width, unsigned char* rgba) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, argb + 4 * x, sizeof pixel);
        const unsigned alpha = pixel >> 24;
        unsigned red = (pixel >> 16) & 0xff;
        unsigned green = (pixel >> 8) & 0xff;
        unsigned blue = pixel & 0xff;
        if (alpha != 255 && alpha != 0) {
            red = (red * 255 + alpha / 2) / alpha;
            green = (green * 255 + alpha / 2) / alpha;
            blue = (blue * 255 + alpha / 2) / alpha;
        }
        rgba[0] = static_cast<unsigned char>(red);
        rgba[1] = static_cast<unsigned char>(green);
        rgba[2] = static_cast<unsigned char>(blue);
        rgba[3] = static_cast<unsigned char>(alpha);
    }
}

bool writePNG(cairo_surface_t* surface, const char* path) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    std::vector<unsigned char> row(4 * static_cast<std::size_t>(width));
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            unpremultiplyRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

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
    const bool written = writePNG(surface, argv[1]);
    cairo_surface_destroy(surface);
    return written ? 0 : 1;
}
