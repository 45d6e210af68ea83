/*
 * Tracks a drag as a start point and a current point, both kept in window coordinates, so a
 * translation is their difference converted into any view on demand. began sets or shifts the
 * start, moved updates the current point and velocity and decides when the gesture begins, and
 * ended finishes it once every touch has lifted. didReset clears the points for the next gesture,
 * and state changes go through the base recognizer's setState, fail and mayBegin.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/View.h"

#include <cmath>

namespace ui {

namespace {
// A null view means the window, so the point passes through unchanged.
Point fromWindow(const View* view, Point p) {
    return view ? view->convertPointFromView(p, nullptr) : p;
}
Point toWindow(const View* view, Point p) {
    return view ? view->convertPointToView(p, nullptr) : p;
}
} // namespace

// Both ends are converted before subtracting, so the drag is measured in the view's own
// coordinates.
Point PanGestureRecognizer::translationInView(const View* view) const {
    const Point a = fromWindow(view, start_);
    const Point b = fromWindow(view, current_);
    return {b.x - a.x, b.y - a.y};
}

// Moves the start so that the translation now reads as given. With current at window (100, 50) and
// a translation of (0, 0), the start becomes (100, 50), and later movement counts from there.
void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    const Point now = fromWindow(view, current_);
    start_ = toWindow(view, {now.x - translation.x, now.y - translation.y});
}

Point PanGestureRecognizer::toWindowVector(Point vector, const View* view) const {
    const Point origin = toWindow(view, {0, 0});
    const Point end = toWindow(view, vector);
    return {end.x - origin.x, end.y - origin.y};
}

// The velocity is stored in window coordinates. Converting its end and the origin and subtracting
// leaves only the direction and length.
Point PanGestureRecognizer::velocityInView(const View* view) const {
    const Point origin = fromWindow(view, {0, 0});
    const Point end = fromWindow(view, velocity_);
    return {end.x - origin.x, end.y - origin.y};
}

void PanGestureRecognizer::began(const Touches& touches) {
    const Point centroid = locationInView(nullptr);
    if (state() == State::Possible && numberOfTouches() == touches.size()) {
        start_ = centroid;
    } else {
        // Another finger moves the centroid; keep the translation continuous.
        start_.x += centroid.x - current_.x;
        start_.y += centroid.y - current_.y;
    }
    current_ = centroid;
    lastTime_ = touches.empty() ? 0 : touches.front()->timestamp();
    // More fingers than maximumTouches_ calls fail, whatever the state.
    if (numberOfTouches() > maximumTouches_) {
        fail();
    }
}

void PanGestureRecognizer::moved(const Touches& touches) {
    const Point centroid = locationInView(nullptr);
    const double time = touches.empty() ? lastTime_ : touches.front()->timestamp();
    // The floor of 1/60 s avoids a division by zero when events share a timestamp. For example, 12
    // points in 0.005 s counts as 720 points per second, not 2400.
    const double interval = std::max(time - lastTime_, 1.0 / 60);
    velocity_ = {(centroid.x - current_.x) / interval, (centroid.y - current_.y) / interval};
    lastTime_ = time;
    current_ = centroid;
    if (state() == State::Possible) {
        // With too few fingers the point and velocity still update, but the gesture cannot begin.
        if (numberOfTouches() < minimumTouches_) {
            return;
        }
        // The distance is in window points. With minimumMovement 10, a move of (6, 8) is exactly
        // 10 and begins.
        if (std::hypot(current_.x - start_.x, current_.y - start_.y) >= minimumMovement_) {
            if (mayBegin()) {
                setState(State::Began);
            } else {
                fail();
            }
        }
        // The move that crosses the threshold reports only Began; Changed comes from the next
        // move.
        return;
    }
    setState(State::Changed);
}

void PanGestureRecognizer::ended(const Touches& touches) {
    // The gesture ends only when this event lifts every touch; lifting some fingers keeps it
    // going.
    if (touches.size() < numberOfTouches()) {
        return;
    }
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else {
        // Lifted before the threshold was crossed: no drag happened, so it fails.
        fail();
    }
}

// The velocity is cleared too, so a new gesture reads zero until its first move.
void PanGestureRecognizer::didReset() {
    start_ = current_ = velocity_ = {};
}

} // namespace ui
