#pragma once

#include "platform/gfx/Geometry.h"

#include <functional>
#include <string>
#include <string_view>

namespace gfx {

// A font by family, size in points and weight. Text is measured by the installed measurer (the
// renderer installs pango's, so that measuring and drawing agree), else by an approximation of the
// system font's metrics (average advance per character).
struct Font {
    // The size of the text wrapped into the width (0: no wrapping) with at most maxLines lines (0: no
    // limit); explicit line breaks always count.
    using Measurer = std::function<Size(const Font& font, std::string_view text, double width, int maxLines)>;
    // Installs the measurer for the whole process; an empty one restores the approximation.
    static void setMeasurer(Measurer measurer);

    std::string family = "Sans";
    double pointSize = 17;
    bool bold = false;

    static Font systemFont(double size) { return {"Sans", size, false}; }
    static Font boldSystemFont(double size) { return {"Sans", size, true}; }

    double lineHeight() const;
    // The size of the text on one line (no wrapping).
    Size sizeOfText(std::string_view text) const;
    // The size of the text wrapped into the width, with at most maxLines lines (0: no limit).
    Size sizeOfText(std::string_view text, double width, int maxLines) const;

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace gfx
