/*
 * Keeps a touch's current and previous positions in window coordinates. update moves the current
 * point into previous before storing the new one. The per-view getters convert these window points
 * through View::convertPointFromView, with a null view returning them as they are.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace ui {

// Previous starts equal to the first location, so before any update there is no movement.
Touch::Touch(std::shared_ptr<View> view, Point windowLocation, double timestamp, int tapCount)
    : view_(std::move(view)), location_(windowLocation), previous_(windowLocation), timestamp_(timestamp),
      tapCount_(tapCount) {}

Point Touch::locationInView(const View* view) const {
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFromView(previous_, nullptr) : previous_;
}

void Touch::update(Phase phase, Point windowLocation, double timestamp) {
    phase_ = phase;
    previous_ = location_;
    location_ = windowLocation;
    timestamp_ = timestamp;
}

} // namespace ui
