#include "platform/ui/render/PictureContrast.h"

#include "platform/gfx/Contrast.h"

#include <algorithm>
#include <cmath>

namespace ui::render {

gfx::Color colorAt(const gfx::Image& picture, Point point) {
    const double scale = picture.scale();
    return picture.pixelColor(static_cast<int>(std::floor(point.x * scale)),
                              static_cast<int>(std::floor(point.y * scale)));
}

double strongestContrast(const gfx::Image& picture, const Rect& region, const gfx::Color& behind) {
    const double scale = picture.scale();
    const int left = std::max(0, static_cast<int>(std::floor(region.x() * scale)));
    const int top = std::max(0, static_cast<int>(std::floor(region.y() * scale)));
    const int right = std::min(picture.pixelWidth(), static_cast<int>(std::ceil(region.maxX() * scale)));
    const int bottom = std::min(picture.pixelHeight(), static_cast<int>(std::ceil(region.maxY() * scale)));
    double strongest = 1.0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            strongest = std::max(strongest, gfx::contrastRatio(picture.pixelColor(x, y), behind));
    }
    return strongest;
}

double contrastInWindowPicture(const gfx::Image& windowPicture, const View& view) {
    const Rect frame = view.convertRectToView(view.bounds(), nullptr);
    const gfx::Color behind = colorAt(windowPicture, {frame.x() - 1, frame.midY()});
    return strongestContrast(windowPicture, frame, behind);
}

} // namespace ui::render
