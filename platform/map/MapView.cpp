/*
 * Keeps the map's visible rectangle, fitted to the view's proportions, and the annotation views,
 * callout and scale bar placed on it. Region setters go through changeVisibleRect, which fits the
 * target, reports will-change at once and did-change later, and applies it through
 * showVisibleRect. Gestures skip that path, call scrollBy and zoomAbout directly, and are
 * bracketed by beginGesture and endGesture, which count the gestures in progress. Annotations and
 * overlays are held as entries whose views and renderers are asked of the delegate in one posted
 * main-loop task per batch (requestViews). Most delegate events are posted too (notifyLater), and
 * removed views wait in capped per-identifier reuse queues.
 */
#include "platform/map/MapView.h"

#include "platform/core/RunLoop.h"
#include "platform/map/AnnotationLayer.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/CalloutView.h"
#include "platform/map/MapGestureDelegate.h"
#include "platform/map/MapPainter.h"
#include "platform/map/Overlay.h"
#include "platform/map/OverlayRenderer.h"
#include "platform/map/Projection.h"
#include "platform/map/ScaleView.h"
#include "platform/map/StandardAnnotationView.h"
#include "platform/map/UserLocation.h"
#include "platform/map/UserLocationFeed.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace map {

namespace {
// Views kept per reuse identifier; a long track removed at once need not keep thousands.
constexpr std::size_t kReuseQueueLimit = 32;
// Distance in points from the map's top-left corner to the scale bar's top-left corner.
constexpr double kScaleMargin = 8;
// Points between the top of the selected view's frame (after its callout offset) and the bottom
// edge of the callout.
constexpr double kCalloutGap = 4;
// Taken from the map's width to give the callout's widest size; a map narrower than this gives
// zero.
constexpr double kCalloutMargin = 20;

// A zero or negative side counts as no size: fitting then only clamps, and scale and visibility
// checks are skipped.
bool isEmpty(ui::Size size) {
    return size.width <= 0 || size.height <= 0;
}
} // namespace

MapView::MapView() : MapView(ui::Rect{}) {}

MapView::MapView(const ui::Rect& frame)
    : ui::View(frame), userLocation_(std::make_shared<UserLocation>()),
      pan_(std::make_shared<ui::PanGestureRecognizer>()),
      pinch_(std::make_shared<ui::PinchGestureRecognizer>()),
      gestureDelegate_(std::make_shared<MapGestureDelegate>(pan_.get(), pinch_.get())) {
    setClipsToBounds(true);
    // With no size yet, fitted only clamps, so the world rect stays as it is until setBounds fits
    // it to the first real size.
    visible_ = fitted(MapRect::world(), bounds().size);
    // Both recognisers share the one gesture delegate and are attached to this view.
    for (const auto& recognizer : {std::static_pointer_cast<ui::GestureRecognizer>(pan_),
                                   std::static_pointer_cast<ui::GestureRecognizer>(pinch_)}) {
        recognizer->setDelegate(gestureDelegate_);
        addGestureRecognizer(recognizer);
    }
    // The recognisers belong to this view; once it is gone they have no view and report nothing here.
    pan_->addAction([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.view()) {
            handlePan(*pan_);
        }
    });
    pinch_->addAction([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.view()) {
            handlePinch(*pinch_);
        }
    });
}

// The feed's callbacks capture this view's raw pointer, so the feed must stop before the view
// goes.
MapView::~MapView() {
    if (feed_) {
        feed_->stop();
    }
}

// Region.

MapRect MapView::fitted(const MapRect& rect, ui::Size size) {
    // Grows the rect to the view's proportions around its centre. For a 200×100 point view and a
    // 1000×1000 rect, the scale is max(1000/200, 1000/100) = 10, so the result is 2000×1000:
    // widened in x and never cut.
    MapPoint center = rect.center();
    // Negative sizes become zero and sizes beyond the world become the world, so height never
    // exceeds kWorldSize and the y clamp below has a valid range.
    double width = std::clamp(rect.size.width, 0.0, kWorldSize);
    double height = std::clamp(rect.size.height, 0.0, kWorldSize);
    if (!isEmpty(size)) {
        // The scale at which the view's longer side spans the whole world, so the fitted rect is
        // never wider or taller than the world.
        const double largest = std::min(kWorldSize / size.width, kWorldSize / size.height);
        const double scale = std::clamp(std::max(width / size.width, height / size.height),
                                        kMinimumMapPointsPerPoint, largest);
        width = scale * size.width;
        height = scale * size.height;
    }
    // fmod keeps the sign of its first argument, so a centre at x = -10 gives -10, and adding
    // kWorldSize then wraps it to kWorldSize - 10.
    center.x = std::fmod(center.x, kWorldSize);
    if (center.x < 0) {
        center.x += kWorldSize;
    }
    // Keeps the rect inside the world vertically: y does not wrap, unlike x.
    center.y = std::clamp(center.y, height / 2, kWorldSize - height / 2);
    return {{center.x - width / 2, center.y - height / 2}, {width, height}};
}

MapRect MapView::rectForRegion(const CoordinateRegion& region) const {
    // Centred on the centre's own map point, so that the centre set is the centre read back.
    const MapRect corners = mapRectForCoordinateRegion(region);
    const MapPoint center = mapPointForCoordinate(region.center);
    return {{center.x - corners.size.width / 2, center.y - corners.size.height / 2}, corners.size};
}

CoordinateRegion MapView::region() const {
    return coordinateRegionForMapRect(visible_);
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    if (region.isValid()) {
        changeVisibleRect(rectForRegion(region), animated);
    }
}

// Uses the current bounds; before the view has a size, the region only comes back clamped.
CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const {
    return coordinateRegionForMapRect(fitted(rectForRegion(region), bounds().size));
}

Coordinate MapView::centerCoordinate() const {
    return coordinateForMapPoint(visible_.center());
}

void MapView::setCenterCoordinate(const Coordinate& center, bool animated) {
    if (!isValidCoordinate(center)) {
        return;
    }
    // Keeps the current size and moves only the centre; fitted then wraps x and clamps y.
    const MapPoint middle = mapPointForCoordinate(center);
    changeVisibleRect(
        {{middle.x - visible_.size.width / 2, middle.y - visible_.size.height / 2}, visible_.size}, animated);
}

void MapView::setVisibleMapRect(const MapRect& rect, bool animated) {
    const bool finite = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
                        std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
    // A zero-sized rect passes, and once the view has a size fitted raises it to the closest zoom,
    // kMinimumMapPointsPerPoint.
    if (finite && rect.size.width >= 0 && rect.size.height >= 0) {
        changeVisibleRect(rect, animated);
    }
}

// A target that fits to the current rect sends no delegate calls at all, so neither will-change
// nor did-change is reported.
void MapView::changeVisibleRect(const MapRect& target, bool animated) {
    ui::assertMainThread();
    const MapRect rect = fitted(target, bounds().size);
    if (rect == visible_) {
        return;
    }
    // While the delegate's synchronous call runs, this holds the map alive if it is held by a
    // shared pointer, even when the delegate drops its own reference.
    const auto keep = keepAlive();
    if (auto watcher = delegate()) {
        watcher->mapViewRegionWillChangeAnimated(*this, animated);
    }
    if (!animated) {
        showVisibleRect(rect);
        notifyLater([](MapViewDelegate& watcher, MapView& map) {
            watcher.mapViewRegionDidChangeAnimated(map, false);
        });
        return;
    }
    // The completion can run after the map is released, so it holds only a weak pointer and checks
    // it before reporting.
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kRegionAnimationDuration, [&] { showVisibleRect(rect); },
        [weak](bool) {
            auto view = weak.lock();
            if (!view) {
                return;
            }
            auto& map = static_cast<MapView&>(*view);
            if (auto watcher = map.delegate()) {
                watcher->mapViewRegionDidChangeAnimated(map, true);
            }
        });
}

// The one step after fitting that every region change and gesture shares: it stores the rect, then
// moves the annotation views, the callout and the scale bar to match.
void MapView::showVisibleRect(const MapRect& rect) {
    visible_ = rect;
    placeAnnotationViews();
    updateScale();
}

void MapView::setBounds(const ui::Rect& newBounds) {
    const ui::Size oldSize = bounds().size;
    View::setBounds(newBounds);
    // A move that keeps the size keeps the region as it is.
    if (oldSize == newBounds.size) {
        return;
    }
    // A size coming from or going to nothing has no scale to keep, so the stored rect, possibly a
    // region set before any size, is fitted afresh.
    if (isEmpty(oldSize) || isEmpty(newBounds.size)) {
        // The first real size fits the region that was asked for.
        visible_ = fitted(visible_, newBounds.size);
    } else {
        // Keeps map units per point: an old width of 100 points showing 1000 units gives 10, so a
        // new 200×150 view shows 2000×1500 around the same centre.
        const double scale = visible_.size.width / oldSize.width;
        const MapSize size{scale * newBounds.width(), scale * newBounds.height()};
        const MapPoint center = visible_.center();
        visible_ = fitted({{center.x - size.width / 2, center.y - size.height / 2}, size}, newBounds.size);
    }
    // The container's autoresizing mask is not relied on here; its frame is set to the new size
    // explicitly.
    if (container_) {
        container_->setFrame({0, 0, newBounds.width(), newBounds.height()});
    }
    placeAnnotationViews();
    updateScale();
}

// Repositions every annotation view and the callout from the current visible rect.
void MapView::layoutSubviews() {
    placeAnnotationViews();
}

void MapView::draw(gfx::GraphicsContext& context) const {
    MapPainter::paint(*this, context);
}

void MapView::setMapType(MapType type) {
    mapType_ = type;
    if (scaleView_) {
        // Every type other than standard counts as drawing over a picture.
        scaleView_->setOverPicture(type != MapType::standard);
    }
}

// Flags.

void MapView::setZoomEnabled(bool enabled) {
    zoomEnabled_ = enabled;
    // Disabling the recogniser is what stops pinch zooming; zoomAbout itself does not read
    // zoomEnabled_.
    pinch_->setEnabled(enabled);
}

void MapView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

void MapView::setShowsScale(bool shows) {
    // showsScale reads whether scaleView_ exists, so in the hide branch below scaleView_ is never
    // null.
    if (shows == showsScale()) {
        return;
    }
    if (!shows) {
        scaleView_->removeFromSuperview();
        scaleView_.reset();
        return;
    }
    scaleView_ = ScaleView::make();
    scaleView_->setOverPicture(mapType_ != MapType::standard);
    // Centred half its size in from the margin, which puts its top-left corner at (kScaleMargin,
    // kScaleMargin).
    scaleView_->setCenter(
        {kScaleMargin + scaleView_->bounds().width() / 2, kScaleMargin + scaleView_->bounds().height() / 2});
    // Above the annotation container, so pins never cover it; without a container, index 0 still
    // works, because annotationContainer later inserts the container at index 0, beneath it.
    if (container_) {
        insertSubviewAbove(scaleView_, container_.get());
    } else {
        insertSubviewAt(scaleView_, 0);
    }
    updateScale();
}

void MapView::updateScale() {
    if (scaleView_ && !isEmpty(bounds().size)) {
        // Points per metre at the centre's latitude is inverted to give metres per point for the
        // bar.
        scaleView_->showScale(1.0 / viewport().pointsPerMetreAtLatitude(centerCoordinate().latitude));
    }
}

// Gestures.

void MapView::handlePan(ui::PanGestureRecognizer& pan) {
    using State = ui::GestureRecognizer::State;
    const State state = pan.state();
    if (state == State::Began) {
        beginGesture();
    }
    // Ended also applies the last movement before the gesture is closed.
    if (state == State::Began || state == State::Changed || state == State::Ended) {
        scrollBy(pan.translationInView(this));
        // Resetting the translation makes each call scroll only by the movement since the previous
        // one.
        pan.setTranslation({0, 0}, this);
    }
    if (state == State::Ended || state == State::Cancelled) {
        endGesture();
    }
}

void MapView::handlePinch(ui::PinchGestureRecognizer& pinch) {
    using State = ui::GestureRecognizer::State;
    const State state = pinch.state();
    if (state == State::Began) {
        beginGesture();
    }
    if (state == State::Began || state == State::Changed || state == State::Ended) {
        zoomAbout(pinch.locationInView(this), pinch.scale());
        // Resetting the scale to 1 makes each factor relative to the previous event, not to the
        // pinch's start.
        pinch.setScale(1);
    }
    if (state == State::Ended || state == State::Cancelled) {
        endGesture();
    }
}

void MapView::beginGesture() {
    // Post-increment: only the first of overlapping gestures reports will-change. A pan beginning
    // goes from 0 to 1 and reports; a pinch joining it goes from 1 to 2 and returns.
    if (activeGestures_++ > 0) {
        return;
    }
    if (auto watcher = delegate()) {
        watcher->mapViewRegionWillChangeAnimated(*this, false);
    }
    if (trackingMode_ != UserTrackingMode::none) {
        // Any user gesture ends following, and the mode change is reported as animated.
        changeTrackingMode(UserTrackingMode::none, true);
    }
}

void MapView::endGesture() {
    // The zero guard keeps the count from going negative when a recogniser ends or cancels without
    // having begun; did-change is sent only when the last gesture ends.
    if (activeGestures_ == 0 || --activeGestures_ > 0) {
        return;
    }
    if (auto watcher = delegate()) {
        watcher->mapViewRegionDidChangeAnimated(*this, false);
    }
}

void MapView::scrollBy(ui::Point translation) {
    // Dragging 10 points to the right at 20 map units per point moves the origin 200 units left,
    // so the content follows the finger.
    const double scale = viewport().mapPointsPerPoint();
    MapRect rect = visible_;
    rect.origin.x -= translation.x * scale;
    rect.origin.y -= translation.y * scale;
    showVisibleRect(fitted(rect, bounds().size));
}

void MapView::zoomAbout(ui::Point anchor, double factor) {
    // !(factor > 0) also rejects NaN, which fails every comparison.
    if (!(factor > 0) || !std::isfinite(factor) || isEmpty(bounds().size)) {
        return;
    }
    // The place under the fingers stays under them.
    const MapPoint held = viewport().mapPointForPoint(anchor);
    // For an anchor at (100, 50), a scale of 10 and a factor of 2, the scale becomes 5. The held
    // point is origin + (1000, 500), so the new origin is held - (500, 250), and the same point
    // lands under the anchor. Fitting can still shift it at the zoom limits or the world's edges.
    const double scale = viewport().mapPointsPerPoint() / factor;
    const MapRect rect{{held.x - anchor.x * scale, held.y - anchor.y * scale},
                       {bounds().width() * scale, bounds().height() * scale}};
    showVisibleRect(fitted(rect, bounds().size));
}

// The user's position.

void MapView::setShowsUserLocation(bool shows) {
    ui::assertMainThread();
    if (shows == showsUserLocation_) {
        return;
    }
    showsUserLocation_ = shows;
    if (shows) {
        // The feed is made once and reused on later shows; hiding only stops it.
        if (!feed_) {
            // The feed lives inside this view and is stopped with it, so it may call back into it.
            feed_ = std::make_shared<UserLocationFeed>(
                [this](const device::Location& fix) { receiveUserFix(fix); },
                [this](device::LocationError error) { receiveUserError(error); });
        }
        feed_->start();
        userLocation_->setUpdating(true);
        return;
    }
    feed_->stop();
    userLocation_->setUpdating(false);
    // Goes around removeAnnotations, which refuses the user's location, and deselects it first if
    // it was selected.
    detachAnnotations({userLocation_}, {userLocation_.get()});
    // A cleared location makes the next fix count as the first, which adds the annotation again.
    userLocation_->setLocation(std::nullopt);
    if (trackingMode_ != UserTrackingMode::none) {
        changeTrackingMode(UserTrackingMode::none, false);
    }
}

bool MapView::isUserLocationVisible() const {
    if (!showsUserLocation_ || !userLocation_->location() || isEmpty(bounds().size)) {
        return false;
    }
    const ui::Point point = viewport().pointForCoordinate(userLocation_->coordinate());
    // Edges count as visible; the test uses the view's own bounds, so subviews covering the point
    // do not matter.
    return point.x >= 0 && point.y >= 0 && point.x <= bounds().width() && point.y <= bounds().height();
}

void MapView::setUserTrackingMode(UserTrackingMode mode, bool animated) {
    ui::assertMainThread();
    if (mode == trackingMode_) {
        return;
    }
    changeTrackingMode(mode, animated);
    // Both following modes are handled alike here: each shows the user's position and centres on
    // it now if there is a fix, and on later fixes in receiveUserFix.
    if (mode == UserTrackingMode::none) {
        return;
    }
    setShowsUserLocation(true);
    if (userLocation_->location()) {
        setCenterCoordinate(userLocation_->coordinate(), animated);
    }
}

void MapView::changeTrackingMode(UserTrackingMode mode, bool animated) {
    trackingMode_ = mode;
    // The mode is stored at once, but the delegate hears of it only on the next turn of the main
    // loop.
    notifyLater([mode, animated](MapViewDelegate& watcher, MapView& map) {
        watcher.mapViewDidChangeUserTrackingModeAnimated(map, mode, animated);
    });
}

void MapView::receiveUserFix(const device::Location& fix) {
    // A fix arriving after the position was hidden, or with an invalid coordinate, changes
    // nothing.
    if (!showsUserLocation_ || !isValidCoordinate(fix.coordinate)) {
        return;
    }
    const bool first = !userLocation_->location();
    userLocation_->setLocation(fix);
    if (first) {
        // Appended directly because addAnnotations skips the user's location; its view comes with
        // the next requestViews task.
        annotations_.push_back({userLocation_, nullptr});
        requestViews();
    } else if (const AnnotationEntry* entry = entryFor(userLocation_.get())) {
        // Later fixes only move the existing view and the callout; before the view exists, nothing
        // is placed.
        placeView(*entry);
        placeCallout();
    }
    if (trackingMode_ != UserTrackingMode::none) {
        setCenterCoordinate(fix.coordinate, true);
    }
    // Reported synchronously, unlike most events, so the map is held alive for the call.
    const auto keep = keepAlive();
    if (auto watcher = delegate()) {
        watcher->mapViewDidUpdateUserLocation(*this, *userLocation_);
    }
}

// Errors only go to the delegate; the user's location and the tracking mode stay as they were.
void MapView::receiveUserError(device::LocationError error) {
    if (auto watcher = delegate()) {
        watcher->mapViewDidFailToLocateUserWithError(*this, error);
    }
}

// Annotations.

const MapView::AnnotationEntry* MapView::entryFor(const Annotation* annotation) const {
    // A search from the first entry, linear in the number of annotations.
    std::size_t hint = 0;
    return entryNear(hint, annotation);
}

const MapView::AnnotationEntry* MapView::entryNear(std::size_t& hint, const Annotation* annotation) const {
    const std::size_t count = annotations_.size();
    // The search wraps around: with 5 entries and a hint of 3 it looks at 3, 4, 0, 1, 2. With no
    // entries the loop never runs, so the modulo by zero is never reached and the result is null.
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (hint + step) % count;
        if (annotations_[at].annotation.get() == annotation) {
            hint = at;
            return &annotations_[at];
        }
    }
    return nullptr;
}

MapView::AnnotationEntry* MapView::entryNear(std::size_t& hint, const Annotation* annotation) {
    // The entries belong to this non-const map, so casting away the const of the shared search is
    // sound.
    return const_cast<AnnotationEntry*>(std::as_const(*this).entryNear(hint, annotation));
}

std::vector<std::shared_ptr<Annotation>> MapView::annotations() const {
    std::vector<std::shared_ptr<Annotation>> all;
    all.reserve(annotations_.size());
    for (const AnnotationEntry& entry : annotations_) {
        all.push_back(entry.annotation);
    }
    return all;
}

void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation) {
    addAnnotations({annotation});
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    ui::assertMainThread();
    // One look-up table for the whole batch, so that adding a day's thousands of pins stays linear.
    std::unordered_set<const Annotation*> present;
    present.reserve(annotations_.size() + annotations.size());
    for (const AnnotationEntry& entry : annotations_) {
        present.insert(entry.annotation.get());
    }
    bool added = false;
    for (const auto& annotation : annotations) {
        // Skips nulls, the user's location, annotations already on the map and repeats within the
        // batch, since insert reports false for a pointer it already holds.
        if (!annotation || annotation == userLocation_ || !present.insert(annotation.get()).second) {
            continue;
        }
        annotations_.push_back({annotation, nullptr});
        added = true;
    }
    if (added) {
        // Views are not made here: viewForAnnotation returns null until the posted task has asked
        // the delegate.
        requestViews();
    }
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) {
    removeAnnotations({annotation});
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    ui::assertMainThread();
    std::unordered_set<const Annotation*> leaving;
    leaving.reserve(annotations.size());
    for (const auto& annotation : annotations) {
        // The full list still goes on below, but only to give the order of the views; pointers
        // outside leaving find no entry there.
        if (annotation && annotation != userLocation_) {
            leaving.insert(annotation.get());
        }
    }
    detachAnnotations(annotations, leaving);
}

void MapView::detachAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations,
                                const std::unordered_set<const Annotation*>& leaving) {
    // Deselecting first matters: deselectAnnotation finds the view through the entry, so once the
    // entry is erased, the view would never be told it is no longer selected.
    if (selected_ && leaving.count(selected_.get())) {
        deselectAnnotation(selected_, false);
    }
    // One pass over the entries; the views then go to the reuse queue in the order given.
    std::unordered_map<const Annotation*, std::shared_ptr<AnnotationView>> views;
    std::erase_if(annotations_, [&](const AnnotationEntry& entry) {
        if (!leaving.count(entry.annotation.get())) {
            return false;
        }
        views.emplace(entry.annotation.get(), entry.view);
        return true;
    });
    std::vector<std::shared_ptr<AnnotationView>> leavingViews;
    for (const auto& annotation : annotations) {
        // An annotation listed twice finds its view only the first time, because the first find
        // erases it; annotations whose view was never made add nothing.
        const auto found = annotation ? views.find(annotation.get()) : views.end();
        if (found == views.end()) {
            continue;
        }
        if (found->second) {
            leavingViews.push_back(std::move(found->second));
        }
        views.erase(found);
    }
    // Last first: views leave the container's end, where a subview is found and taken at once.
    for (auto view = leavingViews.rbegin(); view != leavingViews.rend(); ++view) {
        (*view)->removeFromSuperview();
    }
    for (const auto& view : leavingViews) {
        enqueueForReuse(view);
    }
}

// Views without a reuse identifier are simply dropped.
void MapView::enqueueForReuse(const std::shared_ptr<AnnotationView>& view) {
    if (view->reuseIdentifier().empty()) {
        return;
    }
    auto& queue = reuseQueue_[view->reuseIdentifier()];
    queue.push_back(view);
    // The queue holds the most recent views: the 33rd view pushed drops the oldest from the front.
    if (queue.size() > kReuseQueueLimit) {
        queue.erase(queue.begin());
    }
}

std::shared_ptr<AnnotationView>
MapView::viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const {
    const AnnotationEntry* entry = entryFor(annotation.get());
    return entry ? entry->view : nullptr;
}

std::shared_ptr<AnnotationView>
MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    auto found = reuseQueue_.find(identifier);
    if (found == reuseQueue_.end() || found->second.empty()) {
        return nullptr;
    }
    // Last in, first out: the most recently queued view is handed out, after prepareForReuse.
    std::shared_ptr<AnnotationView> view = found->second.back();
    found->second.pop_back();
    view->prepareForReuse();
    return view;
}

void MapView::requestViews() {
    // Many adds within one turn of the loop share a single posted task.
    if (viewsRequested_) {
        return;
    }
    viewsRequested_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().post([weak] {
        if (auto view = weak.lock()) {
            auto& map = static_cast<MapView&>(*view);
            // Cleared before the delegate is asked, so annotations or overlays added during the
            // asking post a new task rather than being missed.
            map.viewsRequested_ = false;
            map.provideRenderers();
            map.provideViews();
        }
    });
}

void MapView::provideViews() {
    const bool asking = static_cast<bool>(delegate());
    const auto awaitsView = [asking](const AnnotationEntry& entry) {
        return !entry.view || (asking && entry.standIn);
    };
    // A snapshot, because asking the delegate can change annotations_ and invalidate references
    // into it.
    std::vector<std::shared_ptr<Annotation>> waiting;
    for (const AnnotationEntry& entry : annotations_) {
        if (awaitsView(entry)) {
            waiting.push_back(entry.annotation);
        }
    }
    std::vector<std::shared_ptr<AnnotationView>> made;
    std::size_t hint = 0;
    for (const auto& annotation : waiting) {
        // The delegate may add or remove annotations while it is asked.
        if (const AnnotationEntry* entry = entryNear(hint, annotation.get()); !entry || !awaitsView(*entry)) {
            continue;
        }
        // Read again for each annotation, since the delegate can be replaced or released while
        // views are being made.
        const auto watcher = delegate();
        std::shared_ptr<AnnotationView> view =
            watcher ? watcher->mapViewViewForAnnotation(*this, annotation) : nullptr;
        AnnotationEntry* entry = entryNear(hint, annotation.get());
        if (!entry || !awaitsView(*entry)) {
            continue;
        }
        // A delegate that gives nothing, or the stand-in itself, keeps the standard view there is.
        if (entry->view && (!view || view == entry->view)) {
            entry->standIn = !watcher;
            continue;
        }
        entry->standIn = !view && !watcher;
        if (!view) {
            view = standardView(annotation);
        }
        // A view handed out twice leaves its earlier annotation, and the reuse queue. Only a view
        // on the map can be another entry's, so new and reused views skip the search.
        if (container_ && view->superviewPointer() == container_.get()) {
            for (AnnotationEntry& other : annotations_) {
                if (other.view == view) {
                    other.view.reset();
                }
            }
        }
        // A view handed out again must not also wait in a queue, or a later dequeue would give it
        // out a second time.
        for (auto& [identifier, queue] : reuseQueue_) {
            std::erase(queue, view);
        }
        showView(*entry, view);
        made.push_back(view);
        // The selection moves to the new view: the old callout is removed and showSelection builds
        // a new one above this view.
        if (selected_ == annotation) {
            if (callout_) {
                callout_->removeFromSuperview();
                callout_.reset();
            }
            showSelection(view, false);
        }
    }
    if (made.empty()) {
        return;
    }
    if (auto watcher = delegate()) {
        watcher->mapViewDidAddAnnotationViews(*this, made);
    }
}

void MapView::showView(AnnotationEntry& entry, const std::shared_ptr<AnnotationView>& view) {
    // Swapping keeps the earlier view alive until it has served as the insertion point below.
    view->setAnnotation(entry.annotation);
    const std::shared_ptr<AnnotationView> earlier = std::exchange(entry.view, view);
    AnnotationLayer& container = annotationContainer();
    if (earlier && earlier->superviewPointer() == &container) {
        // Where the stand-in stood among the views, so that the views overlap as before.
        container.insertSubviewAbove(view, earlier.get());
        earlier->removeFromSuperview();
    } else {
        // Without an earlier view on the container, the view goes on top of all the others.
        container.addSubview(view);
    }
    placeView(entry);
}

std::shared_ptr<AnnotationView> MapView::standardView(const std::shared_ptr<Annotation>& annotation) const {
    // The user's location is told apart by identity with userLocation_, not by its type.
    const auto kind = annotation == userLocation_ ? StandardAnnotationView::Kind::userLocation
                                                  : StandardAnnotationView::Kind::pin;
    return std::make_shared<StandardAnnotationView>(annotation, kind);
}

void MapView::setDelegate(std::weak_ptr<MapViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // Clearing the delegate requests nothing; a new one is asked only about what still waits.
    if (!delegate_.expired() && awaitsDelegate()) {
        requestViews();
    }
}

bool MapView::awaitsDelegate() const {
    return std::any_of(annotations_.begin(), annotations_.end(),
                       [](const AnnotationEntry& entry) { return entry.standIn; }) ||
           std::any_of(overlays_.begin(), overlays_.end(),
                       [](const OverlayEntry& entry) { return !entry.asked; });
}

AnnotationLayer& MapView::annotationContainer() {
    if (!container_) {
        // Made on first need, at index 0: beneath the scale bar and any other subviews.
        container_ = std::make_shared<AnnotationLayer>(ui::Rect{0, 0, bounds().width(), bounds().height()});
        container_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        insertSubviewAt(container_, 0);
    }
    return *container_;
}

void MapView::placeAnnotationViews() {
    for (const AnnotationEntry& entry : annotations_) {
        placeView(entry);
    }
    placeCallout();
}

void MapView::placeView(const AnnotationEntry& entry) {
    if (!entry.view) {
        return;
    }
    const ui::Point point = viewport().pointForCoordinate(entry.annotation->coordinate());
    const ui::Point offset = entry.view->centerOffset();
    // Placed from the point on the map plus the view's own centre offset.
    entry.view->setCenter({point.x + offset.x, point.y + offset.y});
    if (container_) {
        container_->invalidateNearViews();
    }
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
    if (!selected_) {
        return {};
    }
    // At most one annotation is ever selected.
    return {selected_};
}

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated) {
    ui::assertMainThread();
    if (!annotation || annotation == selected_ || !entryFor(annotation.get())) {
        return;
    }
    const std::shared_ptr<AnnotationView> view = entryFor(annotation.get())->view;
    if (view && !view->isEnabled()) {
        return;
    }
    if (selected_) {
        deselectAnnotation(selected_, animated);
    }
    selected_ = annotation;
    if (view) {
        showSelection(view, animated);
    }
}

void MapView::showSelection(const std::shared_ptr<AnnotationView>& view, bool animated) {
    // Reached from provideViews when a new view is disabled: the selection is dropped rather than
    // kept without a view to show it.
    if (!view->isEnabled()) {
        selected_.reset();
        return;
    }
    view->setSelected(true, animated);
    annotationContainer().bringSubviewToFront(view.get());
    annotationContainer().invalidateNearViews();
    const std::string title = selected_->title();
    if (view->canShowCallout() && !title.empty()) {
        // The callout is added to the container after the view was brought to front, so it lies
        // above every annotation view.
        callout_ =
            CalloutView::make(title, selected_->subtitle(), std::max(0.0, bounds().width() - kCalloutMargin));
        annotationContainer().addSubview(callout_);
        placeCallout();
    }
    notifyLater([view](MapViewDelegate& watcher, MapView& map) {
        watcher.mapViewDidSelectAnnotationView(map, *view);
    });
}

void MapView::placeCallout() {
    if (!callout_ || !selected_) {
        return;
    }
    const AnnotationEntry* entry = entryFor(selected_.get());
    if (!entry || !entry->view) {
        return;
    }
    const ui::Rect frame = entry->view->frame();
    const ui::Point offset = entry->view->calloutOffset();
    const ui::Size size = callout_->bounds().size;
    // The callout's bottom sits kCalloutGap above the view's top: for a frame top at 100, an
    // offset of 0 and a height of 40, its centre y is 100 - 4 - 20 = 76, so its bottom is at 96.
    callout_->setCenter({frame.midX() + offset.x, frame.minY() + offset.y - kCalloutGap - size.height / 2});
    annotationContainer().invalidateNearViews();
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated) {
    ui::assertMainThread();
    if (!annotation || annotation != selected_) {
        return;
    }
    const std::shared_ptr<Annotation> deselected =
        std::move(selected_); // the argument may be selected_ itself
    selected_.reset();
    // The callout goes even when the annotation's view is already gone.
    if (callout_) {
        callout_->removeFromSuperview();
        callout_.reset();
    }
    const AnnotationEntry* entry = entryFor(deselected.get());
    if (!entry || !entry->view) {
        return;
    }
    const std::shared_ptr<AnnotationView> view = entry->view;
    view->setSelected(false, animated);
    notifyLater([view](MapViewDelegate& watcher, MapView& map) {
        watcher.mapViewDidDeselectAnnotationView(map, *view);
    });
}

// Overlays.

std::vector<std::shared_ptr<Overlay>> MapView::overlays() const {
    std::vector<std::shared_ptr<Overlay>> all;
    all.reserve(overlays_.size());
    for (const OverlayEntry& entry : overlays_) {
        all.push_back(entry.overlay);
    }
    return all;
}

void MapView::addOverlay(const std::shared_ptr<Overlay>& overlay) {
    ui::assertMainThread();
    // A linear check for duplicates, so adding the same overlay twice keeps one entry.
    const bool present = std::any_of(overlays_.begin(), overlays_.end(),
                                     [&](const OverlayEntry& entry) { return entry.overlay == overlay; });
    if (!overlay || present) {
        return;
    }
    // Appended last, so it draws on top; its renderer is asked for in the posted task.
    overlays_.push_back({overlay, nullptr, false});
    requestViews();
}

void MapView::addOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays) {
    // Each overlay goes through addOverlay, so nulls and repeats are skipped one by one.
    for (const auto& overlay : overlays) {
        addOverlay(overlay);
    }
}

void MapView::removeOverlay(const std::shared_ptr<Overlay>& overlay) {
    ui::assertMainThread();
    // The renderer leaves with its entry; the delegate is not told.
    std::erase_if(overlays_, [&](const OverlayEntry& entry) { return entry.overlay == overlay; });
}

void MapView::removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays) {
    for (const auto& overlay : overlays) {
        removeOverlay(overlay);
    }
}

std::shared_ptr<OverlayRenderer> MapView::rendererForOverlay(const std::shared_ptr<Overlay>& overlay) const {
    auto at = std::find_if(overlays_.begin(), overlays_.end(),
                           [&](const OverlayEntry& entry) { return entry.overlay == overlay; });
    return at == overlays_.end() ? nullptr : at->renderer;
}

void MapView::provideRenderers() {
    // Without a delegate the overlays wait for one (setDelegate).
    std::vector<std::shared_ptr<Overlay>> waiting;
    for (const OverlayEntry& entry : overlays_) {
        if (!entry.asked) {
            waiting.push_back(entry.overlay);
        }
    }
    const auto entryOf = [this](const std::shared_ptr<Overlay>& overlay) {
        return std::find_if(overlays_.begin(), overlays_.end(),
                            [&](const OverlayEntry& entry) { return entry.overlay == overlay; });
    };
    for (const auto& overlay : waiting) {
        auto watcher = delegate();
        if (!watcher) {
            // Entries not reached stay unasked, so awaitsDelegate stays true and setDelegate asks
            // again.
            return;
        }
        // The delegate may add or remove overlays while it is asked.
        if (auto at = entryOf(overlay); at == overlays_.end() || at->asked) {
            continue;
        }
        std::shared_ptr<OverlayRenderer> renderer = watcher->mapViewRendererForOverlay(*this, overlay);
        if (!renderer) {
            // The renderer call is asked first; the view call is asked only when that gives
            // nothing.
            renderer = watcher->mapViewViewForOverlay(*this, overlay);
        }
        if (auto at = entryOf(overlay); at != overlays_.end() && !at->asked) {
            // Marked as asked even when both calls give null, so a declined overlay is never asked
            // again.
            at->asked = true;
            at->renderer = std::move(renderer);
        }
    }
}

// Conversions.

ui::Point MapView::convertCoordinateToPointToView(const Coordinate& coordinate, const ui::View* view) const {
    // Projected into this view's points through the viewport, then converted to the other view.
    return convertPointToView(viewport().pointForCoordinate(coordinate), view);
}

Coordinate MapView::convertPointToCoordinateFromView(ui::Point point, const ui::View* view) const {
    return viewport().coordinateForPoint(convertPointFromView(point, view));
}

// Touches that reach the map itself (beside the annotation views).

void MapView::touchesBegan(const ui::Touches&) {
    // Set only by touches that reach the map itself, not by those the annotation views take.
    touchDown_ = true;
}

void MapView::touchesMoved(const ui::Touches&) {}

void MapView::touchesEnded(const ui::Touches&) {
    // Only a touch sequence that began on the map, and ended without being cancelled, deselects.
    if (touchDown_ && selected_) {
        deselectAnnotation(selected_, true);
    }
    touchDown_ = false;
}

void MapView::touchesCancelled(const ui::Touches&) {
    touchDown_ = false;
}

// Events.

std::shared_ptr<ui::View> MapView::keepAlive() {
    // Null when the map is not held by a shared pointer.
    return weak_from_this().lock();
}

void MapView::notifyLater(std::function<void(MapViewDelegate&, MapView&)> call) {
    std::weak_ptr<View> weak = weak_from_this();
    // The delegate is read when the task runs, not when it is posted, so a delegate set in between
    // gets the call.
    core::RunLoop::main().post([weak, call = std::move(call)] {
        auto view = weak.lock();
        if (!view) {
            return;
        }
        auto& map = static_cast<MapView&>(*view);
        if (auto watcher = map.delegate()) {
            call(*watcher, map);
        }
    });
}

} // namespace map
