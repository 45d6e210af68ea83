/*
 * Builds the right-hand column of map buttons and carries the span and map-type changes that the
 * screens' button actions forward to.
 */
#include "location/MapControls.h"

#include "platform/gfx/Image.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"

namespace {

constexpr double kSide = 40;
constexpr double kRightInset = 10;

// Each button is a 40-point square 10 points from the right edge, e.g. x = 270 in a 320-point
// view; the flexible left margin keeps it there on resize.
std::shared_ptr<ui::Button> columnButton(ui::View& view, double top, const char* picture) {
    auto button = std::make_shared<ui::Button>(
        ui::Rect{view.bounds().width() - kSide - kRightInset, top, kSide, kSide});
    button->setBackgroundImage(gfx::Image::named(picture));
    button->setAutoresizingMask(ui::FlexibleLeftMargin);
    view.addSubview(button);
    return button;
}

} // namespace

void MapControls::halveSpan(map::MapView& map) {
    map::CoordinateRegion region = map.region();
    region.span.latitudeDelta /= 2;
    region.span.longitudeDelta /= 2;
    map.setRegion(region);
}

void MapControls::doubleSpan(map::MapView& map) {
    map::CoordinateRegion region = map.region();
    // Refuses once either delta already exceeds kWidestDelta; the check comes before doubling, so
    // the span can end up at up to twice that bound.
    if (region.span.latitudeDelta > kWidestDelta || region.span.longitudeDelta > kWidestDelta)
        return;
    region.span.latitudeDelta *= 2;
    region.span.longitudeDelta *= 2;
    map.setRegion(region);
}

void MapControls::switchMapType(map::MapView& map, ui::Button& button) {
    // Any type other than standard switches back to standard; the button gets the picture the
    // column starts with only when the map is standard again.
    const bool toSatellite = map.mapType() == map::MapType::standard;
    map.setMapType(toSatellite ? map::MapType::satellite : map::MapType::standard);
    button.setBackgroundImage(gfx::Image::named(toSatellite ? "planar_map" : "satellite_maps"));
}

MapControls::Column MapControls::addColumn(ui::View& view) {
    return {columnButton(view, 10, "satellite_maps"), columnButton(view, 60, "home_zoom_in"),
            columnButton(view, 100, "home_zoom_out")};
}

void MapControls::setUp(map::MapView& map, const std::shared_ptr<map::MapViewDelegate>& delegate) {
    map.setDelegate(delegate);
    map.setZoomEnabled(true);
    map.setScrollEnabled(true);
    if (ui::Device::shared().systemVersionNumber() >= 9.0)
        map.setShowsScale(true);
}
