#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace simulator {

// Our own JPEG pictures for what the simulated service serves (the watches' photos): a
// gradient with bands whose colours follow the seed, so that two pictures differ. Baseline JPEG,
// quality 85.
std::string jpegPicture(std::uint32_t width, std::uint32_t height, std::uint32_t seed);

// How many samples a pixel of a JPEG has, and what they mean.
enum class JpegColours { grey = 1, rgb = 3, cmyk = 4 };

// A baseline JPEG of the rows the function fills (each width times the colours' samples), at the
// quality.
std::string jpegOf(std::uint32_t width, std::uint32_t height, JpegColours colours, int quality,
                   const std::function<void(std::uint32_t y, unsigned char* row)>& fillRow);

} // namespace simulator
