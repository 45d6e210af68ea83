#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"

#include <cmath>
#include <string>

// The part of the window's picture that the view covers now, as PNG bytes: two pictures of a view
// are the same when it draws the same there. Empty when the view is in no window.
inline std::string viewPicture(ui::View& view) {
    ui::Window* window = view.window();
    if (!window)
        return {};
    const auto shot = ui::render::Screenshot::image(*window);
    const ui::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    const double scale = shot->scale();
    const auto pixels = [scale](double points) { return static_cast<int>(std::lround(points * scale)); };
    const auto part = gfx::Image::cropped(
        shot, {pixels(frame.x()), pixels(frame.y()), pixels(frame.width()), pixels(frame.height())}, scale);
    return part ? part->pngData() : std::string();
}
