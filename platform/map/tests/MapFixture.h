#pragma once

#include "platform/map/AnnotationView.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/map/PointAnnotation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/Harness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace map::testing {

// Writes down what a map tells its delegate, one line per call, and answers with the views and
// renderers its functions make.
class RecordingMapDelegate : public MapViewDelegate {
public:
    std::vector<std::string> events;
    std::function<std::shared_ptr<AnnotationView>(MapView&, const std::shared_ptr<Annotation>&)> makeView;
    std::function<std::shared_ptr<OverlayRenderer>(MapView&, const std::shared_ptr<Overlay>&)> makeRenderer;
    std::vector<std::shared_ptr<AnnotationView>> addedViews;
    int userLocationUpdates = 0;

    std::shared_ptr<AnnotationView>
    mapViewViewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& annotation) override;
    void mapViewDidAddAnnotationViews(MapView&,
                                      const std::vector<std::shared_ptr<AnnotationView>>& views) override;
    void mapViewDidSelectAnnotationView(MapView&, AnnotationView& view) override;
    void mapViewDidDeselectAnnotationView(MapView&, AnnotationView& view) override;
    std::shared_ptr<OverlayRenderer>
    mapViewRendererForOverlay(MapView& map, const std::shared_ptr<Overlay>& overlay) override;
    void mapViewRegionWillChangeAnimated(MapView&, bool animated) override;
    void mapViewRegionDidChangeAnimated(MapView&, bool animated) override;
    void mapViewDidUpdateUserLocation(MapView&, UserLocation&) override;
    void mapViewDidFailToLocateUserWithError(MapView&, device::LocationError) override;
    void mapViewDidChangeUserTrackingModeAnimated(MapView&, UserTrackingMode mode, bool animated) override;

    // The events since the last call.
    std::vector<std::string> take();
};

// A window with a screen whose view holds a 320 by 400 point map at the top left, its delegate the
// recorder; virtual time, a fresh home and a fresh phone for each test.
class MapFixture : public ::testing::Test {
protected:
    static constexpr double kMapWidth = 320;
    static constexpr double kMapHeight = 400;

    MapFixture();
    ~MapFixture() override;

    // An annotation with a title, added to the map, its view made.
    std::shared_ptr<PointAnnotation> addPin(Coordinate coordinate, const std::string& title);

    ui::testing::Harness harness;
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<MapView> map = std::make_shared<MapView>(ui::Rect{0, 0, kMapWidth, kMapHeight});
    std::shared_ptr<RecordingMapDelegate> delegate = std::make_shared<RecordingMapDelegate>();
};

} // namespace map::testing
