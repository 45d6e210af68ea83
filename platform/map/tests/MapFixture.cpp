/*
 * Records what the map tells its delegate as short text lines, and sets up and tears down each
 * test's map. The constructor resets the shared location services, shows the screen, adds the map
 * and makes the recorder its delegate. It then runs pending work, so a test starts after the first
 * layout. The destructor resets location services again and removes any installed place provider,
 * so no state carries into the next test. addPin runs pending work after adding, so the
 * annotation's view exists when it returns.
 */
#include "platform/map/tests/MapFixture.h"

#include "platform/device/LocationServices.h"
#include "platform/map/PlaceProvider.h"

namespace map::testing {

namespace {
std::string onOff(bool animated) {
    return animated ? "animated" : "at once";
}
std::string titleOf(const AnnotationView& view) {
    return view.annotation() ? view.annotation()->title() : "?";
}
} // namespace

std::shared_ptr<AnnotationView>
RecordingMapDelegate::mapViewViewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& annotation) {
    // The event is recorded before makeView runs, so it is logged even when the answer is nullptr.
    events.push_back("view for " + annotation->title());
    // Without makeView the recorder answers nullptr, which is how tests make the map fall back to
    // its own pin.
    return makeView ? makeView(map, annotation) : nullptr;
}

void RecordingMapDelegate::mapViewDidAddAnnotationViews(
    MapView&, const std::vector<std::shared_ptr<AnnotationView>>& views) {
    events.push_back("added " + std::to_string(views.size()) + " views");
    // Views are appended across calls and are never cleared by take, so addedViews holds every
    // view added since the fixture was built.
    addedViews.insert(addedViews.end(), views.begin(), views.end());
}

void RecordingMapDelegate::mapViewDidSelectAnnotationView(MapView&, AnnotationView& view) {
    events.push_back("selected " + titleOf(view));
}

void RecordingMapDelegate::mapViewDidDeselectAnnotationView(MapView&, AnnotationView& view) {
    events.push_back("deselected " + titleOf(view));
}

std::shared_ptr<OverlayRenderer>
RecordingMapDelegate::mapViewRendererForOverlay(MapView& map, const std::shared_ptr<Overlay>& overlay) {
    events.push_back("renderer");
    return makeRenderer ? makeRenderer(map, overlay) : nullptr;
}

void RecordingMapDelegate::mapViewRegionWillChangeAnimated(MapView&, bool animated) {
    events.push_back("will change " + onOff(animated));
}

void RecordingMapDelegate::mapViewRegionDidChangeAnimated(MapView&, bool animated) {
    events.push_back("did change " + onOff(animated));
}

void RecordingMapDelegate::mapViewDidUpdateUserLocation(MapView&, UserLocation&) {
    ++userLocationUpdates;
    events.push_back("user location");
}

void RecordingMapDelegate::mapViewDidFailToLocateUserWithError(MapView&, device::LocationError error) {
    // Every error other than denied is written as "location unknown".
    events.push_back(error == device::LocationError::denied ? "locating denied" : "location unknown");
}

void RecordingMapDelegate::mapViewDidChangeUserTrackingModeAnimated(MapView&, UserTrackingMode mode, bool) {
    // Every mode other than none is written as "tracking follow", and the animated flag is not
    // recorded.
    events.push_back(mode == UserTrackingMode::none ? "tracking none" : "tracking follow");
}

std::vector<std::string> RecordingMapDelegate::take() {
    return std::exchange(events, {});
}

MapFixture::MapFixture() {
    device::LocationServices::shared().reset();
    harness.show(screen);
    screen->view()->addSubview(map);
    map->setDelegate(delegate);
    // This pass lets the map finish its first layout before the test makes any changes.
    harness.runPending();
}

MapFixture::~MapFixture() {
    device::LocationServices::shared().reset();
    // Installing nullptr removes any place provider a test installed.
    PlaceProvider::install(nullptr);
}

std::shared_ptr<PointAnnotation> MapFixture::addPin(Coordinate coordinate, const std::string& title) {
    auto pin = std::make_shared<PointAnnotation>(coordinate, title);
    map->addAnnotation(pin);
    harness.runPending();
    // The pin is returned only after its view exists, so callers can call viewForAnnotation at
    // once.
    return pin;
}

} // namespace map::testing
