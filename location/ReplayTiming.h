#pragma once

#include <cstddef>

// The replay's pace. A tick moves the marker one point; its period is the point count over the
// speed, divided by 7, 5, 3 or 1 as the track is longer, and holding a step button steps every
// n / speed / 11 seconds. Only the far end is bounded: no period is longer than that of a 300-point
// track, so a very long day still replays in hours rather than days. The progress is the share of
// points shown.
class ReplayTiming {
public:
    // The longest track whose period grows with its length.
    static constexpr std::size_t kLongestPacedTrack = 300;

    static float tickInterval(std::size_t n, float speed);
    static float holdInterval(std::size_t n, float speed);
    // index / n within [0, 1]; 0 for an empty track.
    static float progress(long long index, std::size_t n);
};
