#pragma once

#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapRect.h"
#include "platform/map/MapTypes.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/map/MapViewport.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace device {
struct Location;
}

namespace gfx {
class GraphicsContext;
}

namespace ui {
class PanGestureRecognizer;
class PinchGestureRecognizer;
} // namespace ui

namespace map {

class Annotation;
class AnnotationLayer;
class AnnotationView;
class CalloutView;
class MapGestureDelegate;
class Overlay;
class OverlayRenderer;
class ScaleView;
class UserLocation;
class UserLocationFeed;

// A map of the earth in the Web-Mercator projection, as a phone's map kit shows one: the visible
// region, annotations shown by annotation views (ordinary subviews, placed on their coordinates),
// overlays drawn by renderers, the user's position from the phone's location services, and pan and
// pinch gestures that move and zoom the map. No map tiles exist: the map's own content, a projected
// grid and the overlays (see MapPainter), is drawn by the map itself beneath its subviews whenever
// the window is drawn (draw), so that a change costs nothing until someone looks.
//
// The visible area adapts to the view's aspect ratio: a region that is set is widened in one
// direction until it has the view's proportions, so region() answers what is really shown. A size
// change keeps the centre and the scale. Main thread only; the view must be held by a shared pointer,
// since events that follow a change come on the main run loop.
class MapView : public ui::View {
public:
    // How long an animated region change takes; its end state is applied at once.
    static constexpr double kRegionAnimationDuration = 0.3;
    // The closest zoom: map units per point of the view.
    static constexpr double kMinimumMapPointsPerPoint = 0.5;

    MapView();
    explicit MapView(const ui::Rect& frame);
    ~MapView() override;

    // Held weakly. What the map holds that no delegate was there to be asked about (a view made
    // while the map had none, a renderer never asked for) is asked of this one on the next turn of
    // the main loop, so that a map left without its delegate for a while shows, once the delegate is
    // back, what reached it meanwhile as the delegate shows it.
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate);
    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }

    // The visible region. Before the view has a size, the region set is kept as it is and fitted
    // when the size comes. An invalid region (non-finite, a latitude beyond 90 degrees, a longitude
    // beyond 180, a negative span) is ignored.
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& region, bool animated = false);
    // The region the map would show for this one.
    CoordinateRegion regionThatFits(const CoordinateRegion& region) const;
    Coordinate centerCoordinate() const;
    void setCenterCoordinate(const Coordinate& center, bool animated = false);
    CoordinateSpan span() const { return region().span; }
    const MapRect& visibleMapRect() const { return visible_; }
    void setVisibleMapRect(const MapRect& rect, bool animated = false);
    MapRect mapRectThatFits(const MapRect& rect) const { return fitted(rect, bounds().size); }
    // The visible map rectangle with the view's size: what the renderer draws.
    MapViewport viewport() const { return {visible_, bounds().size}; }

    MapType mapType() const { return mapType_; }
    void setMapType(MapType type);
    // Pinching zooms and dragging scrolls only while enabled; the program can always move the map.
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool enabled);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    // A scale bar at the top left.
    bool showsScale() const { return static_cast<bool>(scaleView_); }
    void setShowsScale(bool shows);
    const std::shared_ptr<ScaleView>& scaleView() const { return scaleView_; }

    // The user's position, from a location manager of the map's own (the application asks for the
    // permission). The user-location annotation joins the annotations with the first fix.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<UserLocation>& userLocation() const { return userLocation_; }
    bool isUserLocationVisible() const;
    // Following centres the map on every fix (animated) and shows the user's position; a drag by
    // the user ends it.
    UserTrackingMode userTrackingMode() const { return trackingMode_; }
    void setUserTrackingMode(UserTrackingMode mode, bool animated = false);

    // Annotations in the order they were added; an annotation is added once. Removing the user's
    // location does nothing; a removed annotation's view goes to the reuse queue.
    std::vector<std::shared_ptr<Annotation>> annotations() const;
    void addAnnotation(const std::shared_ptr<Annotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    // The view showing the annotation; none until the delegate has been asked for it.
    std::shared_ptr<AnnotationView> viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const;
    // A view that showed a removed annotation, kept under its reuse identifier; none if there is none.
    std::shared_ptr<AnnotationView>
    dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);

    // One annotation at a time is selected: its view is told, and a view that can show a callout
    // shows the annotation's title and subtitle above it (an empty title: no callout).
    std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;
    void selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated = false);
    void deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated = false);
    const std::shared_ptr<CalloutView>& calloutView() const { return callout_; }

    // Overlays in drawing order (later ones on top), each drawn by the renderer its delegate gave.
    std::vector<std::shared_ptr<Overlay>> overlays() const;
    void addOverlay(const std::shared_ptr<Overlay>& overlay);
    void addOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays);
    void removeOverlay(const std::shared_ptr<Overlay>& overlay);
    void removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays);
    std::shared_ptr<OverlayRenderer> rendererForOverlay(const std::shared_ptr<Overlay>& overlay) const;

    // Between coordinates and points of another view (null: the window).
    ui::Point convertCoordinateToPointToView(const Coordinate& coordinate, const ui::View* view) const;
    Coordinate convertPointToCoordinateFromView(ui::Point point, const ui::View* view) const;

    void setBounds(const ui::Rect& bounds) override;
    void layoutSubviews() override;
    // The map's own content as it stands now (see MapPainter).
    void draw(gfx::GraphicsContext& context) const override;
    // A tap on the map beside the annotation views deselects.
    void touchesBegan(const ui::Touches& touches) override;
    void touchesMoved(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
    void touchesCancelled(const ui::Touches& touches) override;

private:
    struct AnnotationEntry {
        std::shared_ptr<Annotation> annotation;
        std::shared_ptr<AnnotationView> view;
        // The view is the map's standard one, made while there was no delegate to ask.
        bool standIn = false;
    };
    struct OverlayEntry {
        std::shared_ptr<Overlay> overlay;
        std::shared_ptr<OverlayRenderer> renderer;
        bool asked = false;
    };

    static MapRect fitted(const MapRect& rect, ui::Size size);
    MapRect rectForRegion(const CoordinateRegion& region) const;

    void changeVisibleRect(const MapRect& target, bool animated);
    void showVisibleRect(const MapRect& rect);
    void scrollBy(ui::Point translation);
    void zoomAbout(ui::Point anchor, double factor);
    void handlePan(ui::PanGestureRecognizer& pan);
    void handlePinch(ui::PinchGestureRecognizer& pinch);
    void beginGesture();
    void endGesture();

    const AnnotationEntry* entryFor(const Annotation* annotation) const;
    // The same, looking from the hint on (and setting it where it found the entry): entries asked
    // for in their own order are found at once.
    const AnnotationEntry* entryNear(std::size_t& hint, const Annotation* annotation) const;
    AnnotationEntry* entryNear(std::size_t& hint, const Annotation* annotation);
    // Takes the entries of the leaving annotations away, deselecting first; their views go to the
    // reuse queue in the order of the list.
    void detachAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations,
                           const std::unordered_set<const Annotation*>& leaving);
    void enqueueForReuse(const std::shared_ptr<AnnotationView>& view);
    void requestViews();
    void provideViews();
    std::shared_ptr<AnnotationView> standardView(const std::shared_ptr<Annotation>& annotation) const;
    // Shows the view as the entry's, in the place of the entry's earlier view if it had one.
    void showView(AnnotationEntry& entry, const std::shared_ptr<AnnotationView>& view);
    // Something is held that no delegate was asked about.
    bool awaitsDelegate() const;
    void provideRenderers();
    AnnotationLayer& annotationContainer();
    void placeAnnotationViews();
    void placeView(const AnnotationEntry& entry);
    void showSelection(const std::shared_ptr<AnnotationView>& view, bool animated);
    void placeCallout();
    void updateScale();

    void receiveUserFix(const device::Location& fix);
    void receiveUserError(device::LocationError error);
    void changeTrackingMode(UserTrackingMode mode, bool animated);

    // Runs the call on the main loop's next turn, if the map and its delegate are still there.
    void notifyLater(std::function<void(MapViewDelegate&, MapView&)> call);
    std::shared_ptr<View> keepAlive();

    std::weak_ptr<MapViewDelegate> delegate_;
    MapRect visible_;
    MapType mapType_ = MapType::standard;
    bool zoomEnabled_ = true;
    bool scrollEnabled_ = true;
    bool showsUserLocation_ = false;
    UserTrackingMode trackingMode_ = UserTrackingMode::none;

    std::vector<AnnotationEntry> annotations_;
    std::vector<OverlayEntry> overlays_;
    std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reuseQueue_;
    bool viewsRequested_ = false;
    std::shared_ptr<Annotation> selected_;
    std::shared_ptr<CalloutView> callout_;

    std::shared_ptr<AnnotationLayer> container_;
    std::shared_ptr<ScaleView> scaleView_;
    std::shared_ptr<UserLocation> userLocation_;
    std::shared_ptr<UserLocationFeed> feed_;

    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::PinchGestureRecognizer> pinch_;
    std::shared_ptr<MapGestureDelegate> gestureDelegate_;
    int activeGestures_ = 0;
    bool touchDown_ = false;
};

} // namespace map
