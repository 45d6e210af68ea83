#include "platform/ui/render/Icons.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/render/ControlPainter.h"
#include "platform/ui/render/Drawing.h"

namespace ui::render {

namespace {

constexpr double kLargestIcon = 64;

bool hasTransparentPixels(const gfx::Image& image) {
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if ((image.pixelARGB(x, y) >> 24) < 0x80) {
                return true;
            }
        }
    }
    return false;
}

std::optional<ShownIcon> asIcon(ImagePtr image, const Rect& drawn) {
    if (!image || drawn.width() > kLargestIcon || drawn.height() > kLargestIcon || drawn.isEmpty() ||
        !hasTransparentPixels(*image)) {
        return std::nullopt;
    }
    return ShownIcon{std::move(image), drawn};
}

} // namespace

std::optional<ShownIcon> iconOf(const View& view, double mediaTime) {
    if (const auto* imageView = dynamic_cast<const ImageView*>(&view)) {
        const ImagePtr image = imageView->displayedImage(mediaTime);
        if (!image) {
            return std::nullopt;
        }
        const Rect bounds = view.bounds();
        const Rect drawn = placeImage(image->size(), bounds, view.contentMode()).intersection(bounds);
        return asIcon(image, drawn);
    }
    if (const auto* button = dynamic_cast<const Button*>(&view)) {
        const ImagePtr image = button->currentImage();
        return image ? asIcon(image, buttonImageRect(*button, *image)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace ui::render
