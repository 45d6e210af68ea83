/*
 * Finds the picture a view shows and whether it counts as an icon. An image view's picture is
 * placed by its content mode and cut to its bounds; a button's picture takes its image area.
 * Either one is an icon only when it is drawn no more than kLargestIcon points a side and has a
 * pixel under half opacity. pictureOpacity samples alphas to judge how much a picture hides.
 */
#include "platform/ui/render/Icons.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/render/ControlPainter.h"
#include "platform/ui/render/Drawing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ui::render {

namespace {

constexpr double kLargestIcon = 64;

bool hasTransparentPixels(const gfx::Image& image) {
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            // The top byte of an ARGB pixel is its alpha; a picture with no pixel below 0x80 is
            // never an icon.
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

std::optional<ShownIcon> pictureOf(const ImageView& view, double mediaTime) {
    ImagePtr image = view.displayedImage(mediaTime);
    if (!image) {
        return std::nullopt;
    }
    const Rect bounds = view.bounds();
    const Rect drawn = placeImage(image->size(), bounds, view.contentMode()).intersection(bounds);
    return ShownIcon{std::move(image), drawn};
}

std::optional<ShownIcon> iconOf(const View& view, double mediaTime) {
    if (const auto* imageView = dynamic_cast<const ImageView*>(&view)) {
        auto shown = pictureOf(*imageView, mediaTime);
        return shown ? asIcon(shown->image, shown->rect) : std::nullopt;
    }
    if (const auto* button = dynamic_cast<const Button*>(&view)) {
        const ImagePtr image = button->currentImage();
        return image ? asIcon(image, buttonImageArea(*button)) : std::nullopt;
    }
    return std::nullopt;
}

double pictureOpacity(const gfx::Image& image) {
    // Every fourth pixel each way is enough to tell a box from a shadow.
    std::vector<std::uint32_t> alphas;
    for (int y = 0; y < image.pixelHeight(); y += 4) {
        for (int x = 0; x < image.pixelWidth(); x += 4) {
            alphas.push_back(image.pixelARGB(x, y) >> 24);
        }
    }
    if (alphas.empty()) {
        return 0;
    }
    // This is the median of the sampled alphas: a 16×16 picture gives 16 samples, and nth_element
    // puts the ninth smallest here. A box with rounded corners is mostly 255, which gives 1.
    const auto middle = alphas.begin() + std::ssize(alphas) / 2;
    std::nth_element(alphas.begin(), middle, alphas.end());
    return *middle / 255.0;
}

} // namespace ui::render
