#include "platform/gfx/Contrast.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

double linear(double channel) {
    const double c = std::clamp(channel, 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Color scaled(const Color& color, double factor) {
    return {color.red * factor, color.green * factor, color.blue * factor, color.alpha};
}

} // namespace

double relativeLuminance(const Color& color) {
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrastRatio(const Color& first, const Color& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Color composited(const Color& top, const Color& below) {
    const double a = std::clamp(top.alpha, 0.0, 1.0);
    return {top.red * a + below.red * (1 - a), top.green * a + below.green * (1 - a),
            top.blue * a + below.blue * (1 - a), 1.0};
}

Color darkenedToContrast(const Color& color, const Color& background, double ratio) {
    if (contrastRatio(color, background) >= ratio)
        return color;
    // Black is the darkest the colour can go; a background too dark for that is left as it is.
    if (contrastRatio(scaled(color, 0), background) < ratio)
        return color;
    // The ratio holds from black up to some factor and not beyond (darkening a colour lighter than
    // the background first lowers the ratio): halve the interval until that factor is found.
    double readable = 0;
    double unreadable = 1;
    for (int step = 0; step < 30; ++step) {
        const double middle = (readable + unreadable) / 2;
        if (contrastRatio(scaled(color, middle), background) >= ratio)
            readable = middle;
        else
            unreadable = middle;
    }
    return scaled(color, readable);
}

} // namespace gfx
