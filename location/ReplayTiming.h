#pragma once

#include <cstddef>

// The replay's pace. The table's figure (the point count over the speed, divided by 7, 5, 3 or 1 as
// the track is longer) is the length of the whole replay in seconds; each tick moves one point, so
// the tick period is that length over the point count, never shorter than one frame. Holding a step
// button replays at the pace n / speed / 11 likewise. The progress is the share of points shown.
class ReplayTiming {
public:
    static constexpr float kFrame = 1.0f / 60;

    // The whole replay's length for n points at the speed.
    static float replayLength(std::size_t n, float speed);
    static float tickInterval(std::size_t n, float speed);
    static float holdInterval(std::size_t n, float speed);
    // index / n within [0, 1]; 0 for an empty track.
    static float progress(long long index, std::size_t n);
};
