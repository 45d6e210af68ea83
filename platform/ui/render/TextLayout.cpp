#include "platform/ui/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// Everything a layout is made from, as one text.
std::string keyOf(std::string_view text, const Font& font, const TextLayout::Options& options) {
    std::string key = font.family;
    for (const double number : {font.pointSize, options.width, options.maxHeight}) {
        key += '\0';
        key += std::to_string(number);
    }
    key += '\0';
    key += std::to_string(options.maxLines) + (font.bold ? "b" : "") + (options.singleLine ? "s" : "") +
           (options.underline ? "u" : "") + std::to_string(static_cast<int>(options.alignment));
    if (options.underlineFromByte) {
        key += "u" + std::to_string(*options.underlineFromByte);
    }
    key += '\0';
    key += text;
    return key;
}

// The layouts made last on this thread, newest first: a frame lays out the texts the frame before
// did, and a kept layout keeps its lines shaped. Never released, like the context they belong to.
class RecentLayouts {
public:
    static constexpr std::size_t kKept = 64;

    // A new reference to the layout of that key, made by `make` when none is kept.
    template <typename Make> PangoLayout* layoutFor(std::string key, Make make) {
        auto found =
            std::find_if(kept_.begin(), kept_.end(), [&](const auto& entry) { return entry.first == key; });
        if (found == kept_.end()) {
            if (kept_.size() == kKept) {
                g_object_unref(kept_.back().second);
                kept_.pop_back();
            }
            kept_.emplace_back(std::move(key), make());
            found = std::prev(kept_.end());
        }
        std::rotate(kept_.begin(), found, std::next(found));
        return static_cast<PangoLayout*>(g_object_ref(kept_.front().second));
    }

private:
    std::vector<std::pair<std::string, PangoLayout*>> kept_;
};

RecentLayouts& recentLayouts() {
    thread_local auto* layouts = new RecentLayouts();
    return *layouts;
}

PangoLayout* makeLayout(std::string_view text, const Font& font, const TextLayout::Options& options) {
    PangoLayout* layout = pango_layout_new(sharedContext());
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, TextLayout::familiesOf(font).c_str());
    pango_font_description_set_absolute_size(description, std::max(1.0, font.pointSize) * PANGO_SCALE);
    pango_font_description_set_weight(
        description, font.bold || font.family.ends_with("-Bold") ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    const std::string shown = options.singleLine ? singleLineText(text) : std::string(text);
    pango_layout_set_text(layout, shown.c_str(), static_cast<int>(shown.size()));
    if (options.width > 0) {
        pango_layout_set_width(layout, pangoUnits(options.width));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, pangoAlignment(options.alignment));
        if (options.singleLine) {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        } else if (options.maxLines > 0) {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_height(layout, -options.maxLines);
        } else if (options.maxHeight > 0) {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_height(layout, pangoUnits(options.maxHeight));
        }
    }
    if (options.underline || options.underlineFromByte) {
        PangoAttrList* attributes = pango_attr_list_new();
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        if (!options.underline) {
            underline->start_index = static_cast<guint>(std::min(*options.underlineFromByte, shown.size()));
        }
        pango_attr_list_insert(attributes, underline);
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    return layout;
}

} // namespace

TextLayout::TextLayout(std::string_view text, const Font& font, const Options& options)
    : layout_(recentLayouts().layoutFor(keyOf(text, font, options),
                                        [&] { return makeLayout(text, font, options); })),
      empty_(text.empty()) {}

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

Rect TextLayout::paintedArea(Point topLeft) const {
    if (empty_) {
        return {};
    }
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout_, &ink, &logical);
    const auto points = [](int units) { return static_cast<double>(units) / PANGO_SCALE; };
    const double left = points(std::min(ink.x, logical.x));
    const double top = points(std::min(ink.y, logical.y));
    const double right = points(std::max(ink.x + ink.width, logical.x + logical.width));
    const double bottom = points(std::max(ink.y + ink.height, logical.y + logical.height));
    return {topLeft.x + left, topLeft.y + top, right - left, bottom - top};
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
