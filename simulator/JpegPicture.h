#pragma once

#include <cstdint>
#include <string>

namespace simulator {

// Our own JPEG pictures for what the simulated service serves (watch photos, help pages): a
// gradient with bands whose colours follow the seed, so that two pictures differ. Baseline JPEG,
// quality 85.
std::string jpegPicture(std::uint32_t width, std::uint32_t height, std::uint32_t seed);

} // namespace simulator
