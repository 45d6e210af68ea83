#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The check code that registration draws and shows for the parent to type back: four symbols of
// the alphabet, each in its own colour, on a box of a random colour crossed by four random lines.
struct CheckCode {
    // A uniform random unsigned 32-bit number per call.
    using RandomSource = std::function<std::uint32_t()>;
    struct Line {
        gfx::Point from, to;
        gfx::Color color;
    };

    // The digits and the lowercase letters without "m": 35 symbols.
    static constexpr std::string_view kAlphabet = "0123456789abcdefghijklnopqrstuvwxyz";
    static constexpr std::size_t kLength = 4;

    std::string code;
    gfx::Color box;
    std::array<gfx::Color, kLength> characters;
    std::array<Line, 4> lines;

    // One draw for a box of that size, shown over the opaque colour `behind`: each colour channel is
    // (n mod 100) / 100 of its own draw, each symbol uniform over the alphabet, each line's end a
    // whole point inside the box. A character colour too pale to read on the box as it shows is
    // darkened, hue kept, until it stands out as large text must.
    static CheckCode draw(const RandomSource& random, gfx::Size boxSize, const gfx::Color& behind);
    // The process's source: a generator seeded once from the system's entropy.
    static std::uint32_t systemRandom();
};
