#pragma once

#include <memory>

namespace map {
class MapView;
class MapViewDelegate;
} // namespace map
namespace ui {
class Button;
class View;
} // namespace ui

// The controls the map screens share. The zoom buttons: one halves both deltas of the span around
// the current centre, the other doubles them unless either already exceeds 60 degrees. The map-type
// button switches between the standard and the satellite map and always shows the picture of the
// type its next tap selects. Main thread only.
class MapControls {
public:
    static constexpr double kWidestDelta = 60;

    static void halveSpan(map::MapView& map);
    static void doubleSpan(map::MapView& map);
    // To satellite with the picture "planar_map", back to standard with "satellite_maps".
    static void switchMapType(map::MapView& map, ui::Button& button);

    // The map-type, zoom-in ("+") and zoom-out ("−") buttons, 40 points square, one below the other
    // 10 points from the view's right edge, which they keep as it resizes. The screen gives them
    // their actions: "+" halves the span and "−" doubles it on every map.
    struct Column {
        std::shared_ptr<ui::Button> mapType;
        std::shared_ptr<ui::Button> zoomIn;
        std::shared_ptr<ui::Button> zoomOut;
    };
    static Column addColumn(ui::View& view);

    // The map reports to the delegate, can be zoomed and scrolled, and shows its scale where the
    // system can.
    static void setUp(map::MapView& map, const std::shared_ptr<map::MapViewDelegate>& delegate);
};
