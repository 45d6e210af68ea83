#pragma once

#include <optional>

struct SDL_Window;

namespace ui::render {

// The descriptor of the window's connection to its X server, readable when the desktop has events
// for it; none on another kind of display (Wayland, SDL's dummy driver). Kept apart because the X
// headers define names (None, Status, Bool) that clash with ordinary code.
std::optional<int> displayConnectionOf(SDL_Window* window);

} // namespace ui::render
