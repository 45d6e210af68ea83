#include "location/ReplayTiming.h"

#include <algorithm>
#include <cmath>

namespace {

float perPoint(float length, std::size_t n) {
    if (n == 0 || !std::isfinite(length))
        return ReplayTiming::kFrame;
    return std::max(ReplayTiming::kFrame, length / static_cast<float>(n));
}

} // namespace

float ReplayTiming::replayLength(std::size_t n, float speed) {
    if (!(speed > 0))
        return 0;
    const float points = static_cast<float>(n);
    if (n >= 301)
        return points / speed / 7;
    if (n >= 101)
        return points / speed / 5;
    if (n >= 51)
        return points / speed / 3;
    return points / speed;
}

float ReplayTiming::tickInterval(std::size_t n, float speed) {
    return perPoint(replayLength(n, speed), n);
}

float ReplayTiming::holdInterval(std::size_t n, float speed) {
    if (!(speed > 0))
        return kFrame;
    return perPoint(static_cast<float>(n) / speed / 11, n);
}

float ReplayTiming::progress(long long index, std::size_t n) {
    if (n == 0)
        return 0;
    return std::clamp(static_cast<float>(index) / static_cast<float>(n), 0.0f, 1.0f);
}
