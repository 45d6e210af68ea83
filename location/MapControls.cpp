#include "location/MapControls.h"

#include "platform/map/MapView.h"

void MapControls::halveSpan(map::MapView& map) {
    map::CoordinateRegion region = map.region();
    region.span.latitudeDelta /= 2;
    region.span.longitudeDelta /= 2;
    map.setRegion(region);
}

void MapControls::doubleSpan(map::MapView& map) {
    map::CoordinateRegion region = map.region();
    if (region.span.latitudeDelta > kWidestDelta || region.span.longitudeDelta > kWidestDelta)
        return;
    region.span.latitudeDelta *= 2;
    region.span.longitudeDelta *= 2;
    map.setRegion(region);
}
