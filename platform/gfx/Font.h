#pragma once

#include "platform/gfx/Geometry.h"

#include <string>
#include <string_view>

namespace gfx {

// A font by family, size in points and weight. Text is measured by an approximation of the system
// font's metrics (average advance per character); the renderer measures exactly with pango.
struct Font {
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
