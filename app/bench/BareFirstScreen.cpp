// The baseline of the start benchmark: a bare cairo and pango program that draws what the first
// screen draws (the sign-in screen: the bar, the two fields with their placeholders and the eye
// icon, the sign-in button on its picture, the two links), with the application's fonts at the
// application's sizes and its pictures read from its resources, at scale 2, and writes it as a PNG
// through libpng as the application's screenshot writes its own: 8-bit RGBA, not premultiplied,
// rows unfiltered, zlib's fastest level. What a start costs without the application.
//   first_screen_baseline PNG
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <pango/pangocairo.h>
#include <png.h>
#include <string>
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

// The application's families, in its order: Latin, Chinese, symbols.
constexpr const char* kFamilies = "Liberation Sans,WenQuanYi Micro Hei,DejaVu Sans";
constexpr double kBarBottom = 64;
constexpr double kFormTop = 172;
constexpr double kFieldInset = 7; // the text's inset inside a field's border

struct Colour {
    double red, green, blue, alpha = 1;
};

void setColour(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
}

Colour rgb255(int red, int green, int blue) {
    return {red / 255.0, green / 255.0, blue / 255.0};
}

// One line of text in a box: centred on the box's height, aligned in its width, cut with an
// ellipsis where it is wider.
void text(cairo_t* cr, const char* words, double size, const Colour& colour, double x, double y, double width,
          double height, PangoAlignment alignment) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kFamilies);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, words, -1);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, alignment);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    int lineWidth = 0, lineHeight = 0;
    pango_layout_get_size(layout, &lineWidth, &lineHeight);
    setColour(cr, colour);
    cairo_move_to(cr, x, y + (height - static_cast<double>(lineHeight) / PANGO_SCALE) / 2);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

void box(cairo_t* cr, double x, double y, double width, double height, const Colour& colour) {
    cairo_rectangle(cr, x, y, width, height);
    setColour(cr, colour);
    cairo_fill(cr);
}

void roundedPath(cairo_t* cr, double x, double y, double width, double height, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A white field with a rounded border of one point inside its frame, and its placeholder.
void field(cairo_t* cr, double y, const char* placeholder, double textWidth) {
    constexpr double x = 30, width = 260, height = 40, radius = 4, border = 1;
    roundedPath(cr, x, y, width, height, radius);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    roundedPath(cr, x + border / 2, y + border / 2, width - border, height - border, radius - border / 2);
    cairo_set_line_width(cr, border);
    setColour(cr, {2.0 / 3, 2.0 / 3, 2.0 / 3});
    cairo_stroke(cr);
    text(cr, placeholder, 17, rgb255(102, 102, 106), x + kFieldInset, y, textWidth, height, PANGO_ALIGN_LEFT);
}

// A picture of the application's resources (at scale 2) drawn into the box, scaled to fill it.
bool picture(cairo_t* cr, const char* file, double x, double y, double width, double height) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(file);
    const bool read = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (read) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, width / cairo_image_surface_get_width(image),
                    height / cairo_image_surface_get_height(image));
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(image);
    return read;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::string images = std::string(QUORVANE_IMAGES) + "/";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    box(cr, 0, 0, 320, 568, {1, 1, 1});
    box(cr, 0, 0, 320, kBarBottom, rgb255(248, 248, 248));
    box(cr, 0, kBarBottom - 0.5, 320, 0.5, {0, 0, 0, 0.3});
    field(cr, kFormTop, "Phone number", 260 - 2 * kFieldInset);
    // The eye, a 28-point button at the password field's right, six points in, keeps the text clear.
    field(cr, kFormTop + 52, "Please enter the password", 260 - kFieldInset - 6 - 28 - 3);
    bool pictures = picture(cr, (images + "remember_icon_normal@2x.png").c_str(), 290 - 6 - 28 + 2,
                            kFormTop + 52 + 8, 24, 24);
    pictures = picture(cr, (images + "login_button@2x.png").c_str(), 30, kFormTop + 114, 260, 44) && pictures;
    text(cr, "Sign in", 18, {1, 1, 1}, 30, kFormTop + 114, 260, 44, PANGO_ALIGN_CENTER);
    text(cr, "Register", 15, rgb255(93, 0, 96), 30, kFormTop + 170, 130, 30, PANGO_ALIGN_LEFT);
    text(cr, "Forgot password?", 15, rgb255(93, 0, 96), 160, kFormTop + 170, 130, 30, PANGO_ALIGN_RIGHT);
    cairo_destroy(cr);
    const bool written = pictures && writePNG(surface, argv[1]);
    cairo_surface_destroy(surface);
    return written ? 0 : 1;
}
