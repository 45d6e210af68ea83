#pragma once

namespace map {
class MapView;
}

// The zoom buttons every map screen offers: one halves both deltas of the span around the current
// centre, the other doubles them unless either already exceeds 60 degrees.
class MapControls {
public:
    static constexpr double kWidestDelta = 60;

    static void halveSpan(map::MapView& map);
    static void doubleSpan(map::MapView& map);
};
