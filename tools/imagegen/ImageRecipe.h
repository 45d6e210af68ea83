#pragma once

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace imagegen {

// One picture resource: its name, its size in points and how to draw it. The drawing callback works
// in points (the context is already scaled to the output's 2x pixels) on a transparent canvas.
struct ImageRecipe {
    using Draw = std::function<void(cairo_t* cr, double width, double height)>;

    std::string name;
    double width;
    double height;
    Draw draw;
};

using ImageRecipes = std::vector<ImageRecipe>;

} // namespace imagegen
