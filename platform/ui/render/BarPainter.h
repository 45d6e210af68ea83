#pragma once

#include "platform/ui/Types.h"

#include <optional>

typedef struct _cairo cairo_t;

namespace ui {
class NavigationBar;
class Toolbar;
} // namespace ui

namespace ui::render {

// Where a navigation bar's background goes, in its bounds' coordinates: its bounds, reaching up
// behind the status bar when it sits just below it.
Rect navigationBarArea(const NavigationBar& bar);
// A navigation bar's background (its bar tint, else the light translucent bar, or the black one),
// reaching up behind the status bar when it sits just below it, and its hairline at the bottom.
void paintNavigationBar(cairo_t* cr, const NavigationBar& bar);
// A toolbar's background and its hairline at the top.
void paintToolbar(cairo_t* cr, const Toolbar& toolbar);
// What the bar paints behind its items; none when its own background colour shows instead.
std::optional<Color> barFill(const NavigationBar& bar);
std::optional<Color> barFill(const Toolbar& toolbar);

} // namespace ui::render
