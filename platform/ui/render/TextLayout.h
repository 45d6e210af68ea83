#pragma once

#include "platform/ui/Types.h"

#include <optional>
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace ui::render {

// Text laid out by pango in one font, the same way for measuring and for drawing: glyph positions
// are not hinted or rounded, so that a text measures the same at every scale. The last 64 layouts
// made on a thread are kept and handed out again for the same text, font and options, their lines
// shaped once: a frame draws the texts the one before drew.
class TextLayout {
public:
    struct Options {
        // The width to wrap into (and to align within); 0: no wrapping.
        double width = 0;
        // At most this many lines (0: no limit); the last one shown ends with an ellipsis.
        int maxLines = 0;
        // Lines that do not fit into this height go (0: no limit); the last one ends with an ellipsis.
        double maxHeight = 0;
        // Everything on one line (line breaks become spaces), cut with an ellipsis at the width.
        bool singleLine = false;
        TextAlignment alignment = TextAlignment::Left;
        bool underline = false;
        // Underlines the text from this byte on (an input method's composing text).
        std::optional<std::size_t> underlineFromByte;
    };

    TextLayout(std::string_view text, const Font& font, const Options& options);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size of the laid-out text in points, rounded up; nothing for an empty text.
    Size size() const;
    // Where the glyphs' ink lies, in points from the top left the text is drawn at (its alignment in
    // the width included); empty for an empty text.
    Rect inkRect() const;
    int lineCount() const;
    // Characters that no installed font has a glyph for (drawn as boxes).
    int unknownGlyphCount() const;
    // What drawing with the top left at the point can cover: the glyphs' ink and the text's box.
    Rect paintedArea(Point topLeft) const;
    // Draws the text with its top left at the point.
    void draw(cairo_t* cr, Point topLeft, Color color) const;

    // The families a font is drawn in: its own, then the Latin, the Chinese and the symbol families
    // of the project's font packages, so that every text finds its glyphs.
    static std::string familiesOf(const Font& font);
    // Makes pango gfx::Font's measurer for the whole process, so that sizes to fit and drawing agree.
    static void installAsFontMeasurer();
    // The measurer itself: wrapped into the width (0: not wrapped), with at most maxLines lines.
    static Size measure(const Font& font, std::string_view text, double width, int maxLines);

private:
    PangoLayout* layout_;
    bool empty_;
};

} // namespace ui::render
