#pragma once

#include "platform/device/LocationTypes.h"
#include "platform/map/MapTypes.h"

#include <memory>
#include <vector>

namespace map {

class Annotation;
class AnnotationView;
class MapView;
class Overlay;
class OverlayRenderer;
class UserLocation;

// Receives a map view's events and gives the views of its annotations and the renderers of its
// overlays. Every operation is optional. Calls come on the main run loop; the ones that report
// what happened come after the change, never from inside the call that caused it, except
// mapViewRegionWillChangeAnimated, which comes before the region changes.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;

    // Asked once for each added annotation, on the turn of the main loop after it was added; none
    // gives the map's standard view (a pin, or the blue dot of the user's position). An annotation
    // shown while the map had no delegate is asked about again when a delegate is set.
    virtual std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView&,
                                                                     const std::shared_ptr<Annotation>&) {
        return nullptr;
    }
    // The views just made, after they have been placed on the map.
    virtual void mapViewDidAddAnnotationViews(MapView&, const std::vector<std::shared_ptr<AnnotationView>>&) {
    }
    virtual void mapViewDidSelectAnnotationView(MapView&, AnnotationView&) {}
    virtual void mapViewDidDeselectAnnotationView(MapView&, AnnotationView&) {}

    // Asked once for each added overlay, like the annotation views (an overlay added while the map
    // has no delegate, when a delegate is set); the first operation that gives a renderer decides,
    // and an overlay without one is not drawn.
    virtual std::shared_ptr<OverlayRenderer> mapViewRendererForOverlay(MapView&,
                                                                       const std::shared_ptr<Overlay>&) {
        return nullptr;
    }
    virtual std::shared_ptr<OverlayRenderer> mapViewViewForOverlay(MapView&,
                                                                   const std::shared_ptr<Overlay>&) {
        return nullptr;
    }

    // Around every change of the visible region: by the program (animated or not) or by a gesture.
    virtual void mapViewRegionWillChangeAnimated(MapView&, bool) {}
    virtual void mapViewRegionDidChangeAnimated(MapView&, bool) {}

    // The user's position, while the map shows it.
    virtual void mapViewDidUpdateUserLocation(MapView&, UserLocation&) {}
    virtual void mapViewDidFailToLocateUserWithError(MapView&, device::LocationError) {}
    virtual void mapViewDidChangeUserTrackingModeAnimated(MapView&, UserTrackingMode, bool) {}
};

} // namespace map
