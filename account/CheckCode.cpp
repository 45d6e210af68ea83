/*
 * Draws one check code from an injected random source. The anonymous helpers turn raw 32-bit draws
 * into colour channels, bounded integers and box coordinates. draw takes its draws in a fixed
 * order: box colour, symbols, symbol colours, then lines. A scripted source therefore yields a
 * predictable code.
 */
#include "account/CheckCode.h"

#include "platform/gfx/Contrast.h"

#include <random>

namespace {

double channel(const CheckCode::RandomSource& random) { return static_cast<double>(random() % 100) / 100.0; }

gfx::Color colour(const CheckCode::RandomSource& random, double alpha) {
    const double red = channel(random);
    const double green = channel(random);
    const double blue = channel(random);
    return gfx::Color{red, green, blue, alpha};
}

// Uniform over [0, bound): draws that would favour the low values are drawn again.
std::uint32_t below(const CheckCode::RandomSource& random, std::uint32_t bound) {
    // limit is the largest multiple of bound not above UINT32_MAX. Draws at or past it are
    // retried; for the 35-symbol alphabet, limit is 4294967285.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    std::uint32_t drawn = random();
    while (drawn >= limit)
        drawn = random();
    return drawn % bound;
}

double wholeBelow(const CheckCode::RandomSource& random, double extent) {
    const auto bound = static_cast<std::uint32_t>(extent);
    // A box side under 1 gives bound 0, which below would divide by, so that coordinate is 0.
    return bound == 0 ? 0.0 : static_cast<double>(below(random, bound));
}

} // namespace

CheckCode CheckCode::draw(const RandomSource& random, gfx::Size boxSize, const gfx::Color& behind) {
    CheckCode drawn;
    drawn.box = colour(random, 0.2);
    for (std::size_t i = 0; i < kLength; ++i)
        drawn.code += kAlphabet[below(random, static_cast<std::uint32_t>(kAlphabet.size()))];
    // Symbol colours are judged against the translucent box as it shows over behind.
    const gfx::Color shownBox = gfx::composited(drawn.box, behind);
    for (auto& character : drawn.characters)
        character = gfx::darkenedToContrast(colour(random, 1.0), shownBox, gfx::kLargeTextContrast);
    for (auto& line : drawn.lines) {
        line.color = colour(random, 1.0);
        const double fromX = wholeBelow(random, boxSize.width);
        const double fromY = wholeBelow(random, boxSize.height);
        const double toX = wholeBelow(random, boxSize.width);
        const double toY = wholeBelow(random, boxSize.height);
        line.from = {fromX, fromY};
        line.to = {toX, toY};
    }
    return drawn;
}

std::uint32_t CheckCode::systemRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}
