/*
 * Turns the point count and speed into the replay's tick period, its step-hold period and the
 * share of points shown.
 */
#include "location/ReplayTiming.h"

#include <algorithm>

namespace {

// The table's period for n points.
float tablePeriod(std::size_t n, float speed) {
    const float points = static_cast<float>(n);
    if (n >= 301)
        return points / speed / 7;
    if (n >= 101)
        return points / speed / 5;
    if (n >= 51)
        return points / speed / 3;
    return points / speed;
}

} // namespace

float ReplayTiming::tickInterval(std::size_t n, float speed) {
    // For example, 600 points at speed 1 give 600 / 7 ≈ 85.7 from the table, but a 300-point track
    // gives 300 / 5 = 60, so the tick is 60.
    return std::min(tablePeriod(n, speed), tablePeriod(kLongestPacedTrack, speed));
}

float ReplayTiming::holdInterval(std::size_t n, float speed) {
    // For example, 1000 points at speed 2 count as 300, giving 300 / 2 / 11 ≈ 13.6.
    return static_cast<float>(std::min(n, kLongestPacedTrack)) / speed / 11;
}

float ReplayTiming::progress(long long index, std::size_t n) {
    if (n == 0)
        return 0;
    return std::clamp(static_cast<float>(index) / static_cast<float>(n), 0.0f, 1.0f);
}
