#pragma once

#include <cstdint>
#include <random>

namespace exerciser {

// The run's random choices from its seed, the same on every machine: the engine's raw numbers,
// mapped here rather than through the library's distributions, whose mapping is the library's own.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    // In [0, bound); 0 for a bound of 0.
    std::uint64_t below(std::uint64_t bound) { return bound == 0 ? 0 : engine_() % bound; }
    // In [low, high).
    double between(double low, double high) {
        return low + (high - low) * static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }
    // True with the chance (0 to 1).
    bool chance(double probability) { return between(0, 1) < probability; }

private:
    std::mt19937_64 engine_;
};

} // namespace exerciser
