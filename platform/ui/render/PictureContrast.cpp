/*
 * Measures, on rendered pictures, how strongly a shape stands out. Each function walks the pixels
 * of a region given in points, converted by the picture's scale. It compares a picture either with
 * a second picture drawn without the shape, or with the most common colour of the shape's own
 * pixels. Pixels are composited on black before comparing, so transparency reads as the desktop
 * window shows it. Ratios taken pixel by pixel are reduced to one by reachedByShare, and
 * weakestGround first splits the background into grounds by luminance and keeps the worst of them.
 */
#include "platform/ui/render/PictureContrast.h"

#include "platform/gfx/Contrast.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ui::render {

namespace {

// Less than this between two pixels (of 1 per channel) is no ink: anti-aliasing, not a glyph.
constexpr double kNoticeable = 0.08;
// Luminances of neighbouring pixels further apart than this ratio belong to two grounds.
constexpr double kGroundStep = 1.15;
// Fewer pixels of a shape than this on a ground are too few to measure it there.
constexpr std::size_t kFewestMeasured = 8;

// Compositing over black makes a transparent pixel read as black, so the shown and behind pictures
// compare as they are displayed.
gfx::Color seen(const gfx::Image& picture, int x, int y) {
    return gfx::composited(picture.pixelColor(x, y), gfx::Color::black());
}

// Calls visit(x, y) for each pixel of the region (in points) inside the picture.
template <typename Visit> void forEachPixel(const gfx::Image& picture, const Rect& region, Visit&& visit) {
    // Edges round outward: at scale 2, a region from x 10.3 of width 5 gives floor(20.6) = 20 and
    // ceil(30.6) = 31, so pixel columns 20 to 30 are visited. The bounds are clamped to the
    // picture, so a region lying outside it visits nothing.
    const double scale = picture.scale();
    const int left = std::max(0, static_cast<int>(std::floor(region.x() * scale)));
    const int top = std::max(0, static_cast<int>(std::floor(region.y() * scale)));
    const int right = std::min(picture.pixelWidth(), static_cast<int>(std::ceil(region.maxX() * scale)));
    const int bottom = std::min(picture.pixelHeight(), static_cast<int>(std::ceil(region.maxY() * scale)));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            visit(x, y);
    }
}

// Channels run from 0 to 1, and only the largest difference in any one channel counts.
bool differ(const gfx::Color& a, const gfx::Color& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)}) >
           kNoticeable;
}

// The ratio that the share of the measured pixels reaches, with its pixel's colours.
std::optional<ShapeContrast> reachedByShare(std::vector<ShapeContrast> pixels, double share) {
    // The vector is taken by value because nth_element reorders it.
    if (pixels.empty())
        return std::nullopt;
    // This is the index, in descending order of ratio, at which the share is reached. For 50
    // pixels at share 0.1 it is ceil(5) - 1 = 4, the fifth strongest, so five pixels reach at
    // least its ratio. A share of 0 gives -1, which is clamped to 0, the strongest.
    const auto reached =
        static_cast<std::ptrdiff_t>(std::ceil(share * static_cast<double>(pixels.size()))) - 1;
    const auto at = pixels.begin() + std::clamp<std::ptrdiff_t>(reached, 0, std::ssize(pixels) - 1);
    std::nth_element(pixels.begin(), at, pixels.end(),
                     [](const ShapeContrast& a, const ShapeContrast& b) { return a.ratio > b.ratio; });
    return *at;
}

// The colour most of the pixels show, channels read in steps of 1/16.
gfx::Color mostCommon(const std::vector<gfx::Color>& colours) {
    // The key (r*17 + g)*17 + b is unique for each quantised colour, since each channel steps from
    // 0 to 16. Each bin keeps its count and the last colour that fell in it, and on a tie
    // max_element keeps the lowest key. Callers pass a non-empty list.
    std::map<int, std::pair<int, gfx::Color>> bins;
    const auto step = [](double channel) { return static_cast<int>(std::lround(channel * 16)); };
    for (const gfx::Color& colour : colours) {
        auto& bin = bins[(step(colour.red) * 17 + step(colour.green)) * 17 + step(colour.blue)];
        ++bin.first;
        bin.second = colour;
    }
    return std::ranges::max_element(bins, {}, [](const auto& bin) { return bin.second.first; })
        ->second.second;
}

} // namespace

gfx::Color colorAt(const gfx::Image& picture, Point point) {
    const double scale = picture.scale();
    return picture.pixelColor(static_cast<int>(std::floor(point.x * scale)),
                              static_cast<int>(std::floor(point.y * scale)));
}

double strongestContrast(const gfx::Image& picture, const Rect& region, const gfx::Color& behind) {
    // Starting at 1, the ratio of a colour with itself, makes an empty region score 1.
    double strongest = 1.0;
    forEachPixel(picture, region, [&](int x, int y) {
        strongest = std::max(strongest, gfx::contrastRatio(picture.pixelColor(x, y), behind));
    });
    return strongest;
}

double contrastInWindowPicture(const gfx::Image& windowPicture, const View& view) {
    const Rect frame = view.convertRectToView(view.bounds(), nullptr);
    // The background is sampled one point left of the frame at mid height, from the picture as it
    // is.
    const gfx::Color behind = colorAt(windowPicture, {frame.x() - 1, frame.midY()});
    return strongestContrast(windowPicture, frame, behind);
}

std::optional<ShapeContrast> shapeContrast(const gfx::Image& shown, const gfx::Image& behind,
                                           const Rect& region, const ShapePixels& inShape, double share) {
    std::vector<ShapeContrast> pixels;
    forEachPixel(shown, region, [&](int x, int y) {
        if (inShape(x, y)) {
            const gfx::Color a = seen(shown, x, y);
            const gfx::Color b = seen(behind, x, y);
            pixels.push_back({gfx::contrastRatio(a, b), a, b});
        }
    });
    return reachedByShare(std::move(pixels), share);
}

std::optional<ShapeContrast> symbolOnPlate(const gfx::Image& shown, const Rect& region,
                                           const ShapePixels& inShape, double share) {
    std::vector<gfx::Color> colours;
    forEachPixel(shown, region, [&](int x, int y) {
        if (inShape(x, y))
            colours.push_back(seen(shown, x, y));
    });
    if (colours.empty())
        return std::nullopt;
    // The plate is the shape's most common colour and the symbol is whatever differs from it, so a
    // shape all of one colour leaves no symbol pixels and yields none.
    const gfx::Color plate = mostCommon(colours);
    std::vector<ShapeContrast> symbol;
    for (const gfx::Color& colour : colours) {
        if (differ(colour, plate))
            symbol.push_back({gfx::contrastRatio(colour, plate), colour, plate});
    }
    return reachedByShare(std::move(symbol), share);
}

std::optional<ShapeContrast> weakestGround(const gfx::Image& shown, const gfx::Image& behind, const Rect& region,
                                           const ShapePixels& inShape, double share, double groundPart,
                                           const gfx::Color& ink, const ShapePixels& counted) {
    struct Pixel {
        double luminance;
        bool inShape;
        ShapeContrast contrast;
    };
    std::vector<Pixel> pixels;
    forEachPixel(shown, region, [&](int x, int y) {
        if (!counted(x, y))
            return;
        const gfx::Color a = seen(shown, x, y);
        const gfx::Color b = seen(behind, x, y);
        pixels.push_back({gfx::relativeLuminance(b), inShape(x, y), {gfx::contrastRatio(a, b), a, b}});
    });
    // Sorting by the luminance behind makes a ground a run of similar luminances anywhere in the
    // region, not a connected area.
    std::ranges::sort(pixels, {}, &Pixel::luminance);
    std::optional<ShapeContrast> weakest;
    const auto measureGround = [&](std::size_t first, std::size_t end) {
        // A run holding less than groundPart of the counted pixels is not a ground and is skipped.
        if (static_cast<double>(end - first) < groundPart * static_cast<double>(pixels.size()))
            return;
        std::vector<ShapeContrast> onGround;
        for (std::size_t at = first; at < end; ++at) {
            if (pixels[at].inShape)
                onGround.push_back(pixels[at].contrast);
        }
        // The colour of the run's middle pixel stands for the ground.
        const gfx::Color ground = pixels[first + (end - first) / 2].contrast.behind;
        // With fewer than kFewestMeasured shape pixels on a ground, the ink colour is measured
        // against the ground instead, so a shape that vanishes there still scores low.
        const auto reached = onGround.size() >= kFewestMeasured
                                 ? reachedByShare(std::move(onGround), share)
                                 : ShapeContrast{gfx::contrastRatio(ink, ground), ink, ground};
        if (reached && (!weakest || reached->ratio < weakest->ratio))
            weakest = reached;
    };
    std::size_t first = 0;
    // A run ends where a luminance exceeds the one before it by more than kGroundStep, with 0.05
    // added as in the contrast ratio. From 0.2 to 0.3 gives 0.35/0.25 = 1.4, which starts a new
    // ground; from 0.2 to 0.22 gives 1.08, which stays on the same ground. The step at == size
    // closes the last run, and with no pixels the loop never runs, so the result is none.
    for (std::size_t at = 1; at <= pixels.size(); ++at) {
        if (at == pixels.size() ||
            (pixels[at].luminance + 0.05) > (pixels[at - 1].luminance + 0.05) * kGroundStep) {
            measureGround(first, at);
            first = at;
        }
    }
    return weakest;
}

std::size_t pixelsInShape(const gfx::Image& picture, const Rect& region, const ShapePixels& inShape) {
    std::size_t count = 0;
    // The bool adds as 0 or 1.
    forEachPixel(picture, region, [&](int x, int y) { count += inShape(x, y); });
    return count;
}

ShapePixels differingPixels(const gfx::Image& shown, const gfx::Image& behind) {
    // The predicate holds references to both pictures, which must outlive it.
    return [&shown, &behind](int x, int y) { return differ(seen(shown, x, y), seen(behind, x, y)); };
}

} // namespace ui::render
