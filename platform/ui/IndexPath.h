#pragma once

#include <compare>

namespace ui {

// A row of a section (tables) or a row of a column (pickers).
struct IndexPath {
    int section = 0;
    int row = 0;

    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace ui
