#include "platform/ui/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps the patterns it has matched for the life of the process where the leak checker
// cannot see them; their amount is bounded by the fonts asked for, not by the texts drawn.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace ui::render {

namespace {

// Liberation Sans has the advance widths of the phone's system sans that the layouts were sized
// for; DejaVu Sans comes last only for the symbols neither of the others has (the keyboard's keys).
constexpr const char* kLatinFamily = "Liberation Sans";
constexpr const char* kChineseFamily = "WenQuanYi Micro Hei";
constexpr const char* kSymbolFamily = "DejaVu Sans";

// One context per thread (pango objects are not shared between threads), with hinting off so that
// advances are linear in the font size and independent of the drawing scale. It is never released:
// at exit pango's own font-loading thread may still be at work on the font map behind it.
PangoContext* sharedContext() {
    thread_local struct Holder {
        PangoContext* context = nullptr;
        Holder() {
            context = pango_font_map_create_context(pango_cairo_font_map_get_default());
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
            pango_context_set_round_glyph_positions(context, FALSE);
            pango_context_set_language(context, pango_language_from_string("en"));
        }
    } holder;
    return holder.context;
}

bool isDefaultFamily(const std::string& family) {
    return family.empty() || family == "Sans" || family == "sans-serif" || family == "System";
}

std::string singleLineText(std::string_view text) {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    case TextAlignment::Left:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

int pangoUnits(double points) {
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

} // namespace

std::string TextLayout::familiesOf(const Font& font) {
    std::string family = font.family;
    if (family.ends_with("-Bold")) {
        family.resize(family.size() - 5);
    }
    const std::string fallbacks = std::string(kLatinFamily) + "," + kChineseFamily + "," + kSymbolFamily;
    return isDefaultFamily(family) ? fallbacks : family + "," + fallbacks;
}

TextLayout::TextLayout(std::string_view text, const Font& font, const Options& options)
    : layout_(pango_layout_new(sharedContext())), empty_(text.empty()) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, familiesOf(font).c_str());
    pango_font_description_set_absolute_size(description, std::max(1.0, font.pointSize) * PANGO_SCALE);
    pango_font_description_set_weight(
        description, font.bold || font.family.ends_with("-Bold") ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_, description);
    pango_font_description_free(description);

    const std::string shown = options.singleLine ? singleLineText(text) : std::string(text);
    pango_layout_set_text(layout_, shown.c_str(), static_cast<int>(shown.size()));
    if (options.width > 0) {
        pango_layout_set_width(layout_, pangoUnits(options.width));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout_, pangoAlignment(options.alignment));
        if (options.singleLine) {
            pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
        } else if (options.maxLines > 0) {
            pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
            pango_layout_set_height(layout_, -options.maxLines);
        } else if (options.maxHeight > 0) {
            pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
            pango_layout_set_height(layout_, pangoUnits(options.maxHeight));
        }
    }
    if (options.underline || options.underlineFromByte) {
        PangoAttrList* attributes = pango_attr_list_new();
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        if (!options.underline) {
            underline->start_index = static_cast<guint>(std::min(*options.underlineFromByte, shown.size()));
        }
        pango_attr_list_insert(attributes, underline);
        pango_layout_set_attributes(layout_, attributes);
        pango_attr_list_unref(attributes);
    }
}

TextLayout::~TextLayout() {
    g_object_unref(layout_);
}

Size TextLayout::size() const {
    if (empty_) {
        return {};
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return {std::ceil(static_cast<double>(logical.width) / PANGO_SCALE),
            std::ceil(static_cast<double>(logical.height) / PANGO_SCALE)};
}

Rect TextLayout::inkRect() const {
    if (empty_) {
        return {};
    }
    PangoRectangle ink;
    pango_layout_get_extents(layout_, &ink, nullptr);
    const double scale = PANGO_SCALE;
    return {ink.x / scale, ink.y / scale, ink.width / scale, ink.height / scale};
}

int TextLayout::lineCount() const {
    return empty_ ? 0 : pango_layout_get_line_count(layout_);
}

int TextLayout::unknownGlyphCount() const {
    return empty_ ? 0 : pango_layout_get_unknown_glyphs_count(layout_);
}

void TextLayout::draw(cairo_t* cr, Point topLeft, Color color) const {
    if (empty_ || color.isClear()) {
        return;
    }
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_move_to(cr, topLeft.x, topLeft.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

Size TextLayout::measure(const Font& font, std::string_view text, double width, int maxLines) {
    Options options;
    options.width = width;
    options.maxLines = maxLines;
    const Size size = TextLayout(text, font, options).size();
    return {width > 0 ? std::min(size.width, std::ceil(width)) : size.width, size.height};
}

void TextLayout::installAsFontMeasurer() {
    gfx::Font::setMeasurer(&TextLayout::measure);
}

} // namespace ui::render
