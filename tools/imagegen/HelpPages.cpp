/*
 * Renders the app help pages as JPEGs, one for each family and language that helpPages lists.
 * layOut is the one source of page geometry. drawHelpPage runs it once on a scratch surface to
 * measure the height, then again on a surface of that height to draw. Both passes use unhinted
 * layouts from paragraph, so their measurements agree. writeHelpPages creates the folder, draws
 * and writes each page, and collects error messages instead of stopping at the first.
 */
#include "tools/imagegen/HelpPages.h"

#include "tools/imagegen/Colour.h"
#include "tools/imagegen/ImageWriter.h"
#include "tools/imagegen/JpegFile.h"
#include "tools/imagegen/Shapes.h"

#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>
#include <system_error>

namespace imagegen {
namespace {

// Page geometry is in points. kBandHeight is the height of the coloured header band, and
// kNumberSize is the diameter of each section's number disc.
constexpr double kMargin = 20;
constexpr double kBandHeight = 96;
constexpr double kNumberSize = 24;
constexpr double kSectionGap = 22;
// The JPEG quality passed to writeJpeg.
constexpr int kQuality = 85;
// The renderer's fonts: the phone's Latin sans first, then one for both Chinese scripts.
constexpr const char* kFamilies = "Liberation Sans, WenQuanYi Micro Hei, DejaVu Sans";

// Lets a unique_ptr release a PangoLayout by dropping its GObject reference.
struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// A paragraph wrapped to the width, in points.
Layout paragraph(cairo_t* cr, const std::string& text, double size, bool bold, double width) {
    Layout layout(pango_cairo_create_layout(cr));
    // Unhinted, so that the words measure the same at every scale and the page is laid out once.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    // Tells the layout its context's font options have changed, so that it measures again with
    // them.
    pango_layout_context_changed(layout.get());
    PangoFontDescription* font = pango_font_description_from_string(kFamilies);
    // The absolute size is given in Pango units, so a size of 15 becomes 15 × PANGO_SCALE.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    // Wraps at word boundaries and, where a word is wider than the line, between characters, so
    // text without spaces still wraps.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    // Adds space between lines equal to 30% of the font size: 4.5 for body text at 15.
    pango_layout_set_spacing(layout.get(), static_cast<int>(size * 0.3 * PANGO_SCALE));
    // A length of −1 makes Pango read the text up to its terminating NUL.
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return layout;
}

double heightOf(PangoLayout* layout) {
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    // The logical height of all the wrapped lines, converted from Pango units to points.
    return static_cast<double>(height) / PANGO_SCALE;
}

void show(cairo_t* cr, PangoLayout* layout, double x, double y, Colour colour) {
    colour.apply(cr);
    // The layout is shown with its top-left corner at the current point.
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

// Lays the page out from the top; draws it too when asked. Answers the page's height in points.
double layOut(cairo_t* cr, const HelpText& text, bool draw) {
    const double textWidth = kHelpPageWidth - 2 * kMargin;
    if (draw) {
        palette::white.apply(cr);
        cairo_paint(cr);
        palette::accentDeep.apply(cr);
        cairo_rectangle(cr, 0, 0, kHelpPageWidth, kBandHeight);
        cairo_fill(cr);
    }
    const Layout title = paragraph(cr, text.title, 26, true, textWidth);
    const Layout introduction = paragraph(cr, text.introduction, 14, false, textWidth);
    // The title and the introduction, 6 apart, are centred as one block in the band. A 30-high
    // title and a 20-high introduction start at (96 − 30 − 20 − 6) / 2 = 20.
    const double titleTop = (kBandHeight - heightOf(title.get()) - heightOf(introduction.get()) - 6) / 2;
    if (draw) {
        show(cr, title.get(), kMargin, titleTop, palette::white);
        show(cr, introduction.get(), kMargin, titleTop + heightOf(title.get()) + 6, palette::white);
    }
    double y = kBandHeight + kSectionGap;
    // Headings and bodies are indented by the number disc plus 10, so 34 from the margin.
    const double indent = kNumberSize + 10;
    for (std::size_t i = 0; i < text.sections.size(); ++i) {
        const Layout heading = paragraph(cr, text.sections[i].heading, 17, true, textWidth - indent);
        const Layout body = paragraph(cr, text.sections[i].body, 15, false, textWidth - indent);
        if (draw) {
            palette::accentDark.apply(cr);
            addCircle(cr, kMargin + kNumberSize / 2, y + kNumberSize / 2, kNumberSize / 2);
            cairo_fill(cr);
            // The number is made only when drawing. It is centred across the disc's width, and
            // vertically by its own height.
            const Layout number = paragraph(cr, std::to_string(i + 1), 14, true, kNumberSize);
            pango_layout_set_alignment(number.get(), PANGO_ALIGN_CENTER);
            show(cr, number.get(), kMargin, y + (kNumberSize - heightOf(number.get())) / 2, palette::white);
            // A heading of one line stands level with its number; a longer one starts at its top.
            const double headingTop = y + std::max(0.0, (kNumberSize - heightOf(heading.get())) / 2);
            show(cr, heading.get(), kMargin + indent, headingTop, palette::ink);
        }
        // The heading row is at least as high as the disc. With one section whose heading is 20
        // high and body 60 high, y goes from 118 to 118 + 24 + 8 = 150, then to 150 + 60 + 22 =
        // 232, and the page is ceil(232 + 20) = 252 high.
        y += std::max(kNumberSize, heightOf(heading.get())) + 8;
        if (draw)
            show(cr, body.get(), kMargin + indent, y, palette::ink);
        y += heightOf(body.get()) + kSectionGap;
    }
    return std::ceil(y + kMargin);
}

} // namespace

std::string HelpPage::fileName() const {
    // Any family other than K4 gets the k5 prefix. K5 in zh-Hant, for example, gives
    // k5_app_help.zh-Hant.jpg.
    return std::string(family == HelpFamily::K4 ? "k4" : "k5") + "_app_help." + language + ".jpg";
}

std::vector<HelpPage> helpPages() {
    std::vector<HelpPage> pages;
    // Six pages: K4 and then K5, each in en, zh-Hans and zh-Hant.
    for (const HelpFamily family : {HelpFamily::K4, HelpFamily::K5}) {
        for (const char* language : {"en", "zh-Hans", "zh-Hant"})
            pages.push_back({family, language});
    }
    return pages;
}

Surface drawHelpPage(const HelpPage& page) {
    const HelpText text = helpText(page.language, page.family);
    // Measured first on a scratch surface, so that the page is as high as its words.
    Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    cairo_t* measuring = cairo_create(scratch.get());
    // Scaled the same way as the real page, so this pass also lays the page out in points.
    cairo_scale(measuring, imageScale, imageScale);
    const double height = layOut(measuring, text, false);
    cairo_destroy(measuring);

    // The pixel size is the size in points times imageScale, truncated to whole pixels.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                               static_cast<int>(kHelpPageWidth * imageScale),
                                               static_cast<int>(height * imageScale)));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, imageScale, imageScale);
    layOut(cr, text, true);
    cairo_destroy(cr);
    // Flushes any pending drawing into the pixel data before the surface is passed on.
    cairo_surface_flush(surface.get());
    return surface;
}

std::vector<std::string> writeHelpPages(const std::filesystem::path& folder) {
    std::error_code error;
    // Creates the folder and any missing parents; a folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error)
        return {folder.string() + ": " + error.message()};
    std::vector<std::string> failures;
    for (const HelpPage& page : helpPages()) {
        const Surface surface = drawHelpPage(page);
        // A failed page is recorded and the remaining pages are still written, so an empty result
        // means every page was written.
        if (std::string failure = writeJpeg(surface.get(), kQuality, folder / page.fileName());
            !failure.empty())
            failures.push_back(std::move(failure));
    }
    return failures;
}

} // namespace imagegen
