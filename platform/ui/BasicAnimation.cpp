/*
 * Works out what a recorded layer animation shows at a given media time. valueAt() places the time
 * inside the current cycle, folds the back half of an auto-reversing cycle, and maps the resulting
 * progress through a timing curve. The timing curve is then applied between fromValue and toValue.
 * endlessTurn() builds a preset spinner animation.
 */
#include "platform/ui/BasicAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

// Cubic Bézier timing curves through (0, 0) and (1, 1) with the usual control points.
double bezier(double x1, double y1, double x2, double y2, double progress) {
    // One coordinate of the Bézier curve whose end points are 0 and 1.
    auto curve = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    double low = 0, high = 1, t = progress;
    // Bisects for the t whose x equals progress; this needs x to rise with t, which holds while
    // both x control points stay within 0..1. After 40 halvings the error is far below any visible
    // step. The y at that t is the eased progress.
    for (int i = 0; i < 40; ++i) {
        t = (low + high) / 2;
        (curve(x1, x2, t) < progress ? low : high) = t;
    }
    return curve(y1, y2, t);
}

double applyTiming(TimingFunction function, double progress) {
    switch (function) {
    case TimingFunction::Linear:
        return progress;
    case TimingFunction::EaseIn:
        return bezier(0.42, 0, 1, 1, progress);
    case TimingFunction::EaseOut:
        return bezier(0, 0, 0.58, 1, progress);
    case TimingFunction::EaseInEaseOut:
        return bezier(0.42, 0, 0.58, 1, progress);
    case TimingFunction::Default:
        return bezier(0.25, 0.1, 0.25, 1, progress);
    }
    return progress;
}

} // namespace

BasicAnimation BasicAnimation::endlessTurn() {
    BasicAnimation turn;
    turn.keyPath = "transform.rotation.z";
    turn.fromValue = 0;
    turn.toValue = 2 * std::numbers::pi;
    turn.duration = 1.0;
    turn.repeatCount = kRepeatForever;
    turn.timingFunction = TimingFunction::Linear;
    return turn;
}

double BasicAnimation::activeDuration() const {
    // An endless repeat has no end time, so the animation never returns nothing after it starts.
    if (std::isinf(repeatCount)) {
        return std::numeric_limits<double>::infinity();
    }
    // repeatCount 0 counts as one cycle, e.g. duration 1 with autoreverse and 3 repeats lasts 6.
    return cycleDuration() * std::max(1.0, repeatCount);
}

std::optional<double> BasicAnimation::valueAt(double mediaTime) const {
    const double local = mediaTime - beginTime;
    if (local < 0 || local > activeDuration() || duration <= 0) {
        return std::nullopt;
    }
    // E.g. duration 1, autoreverse, local 1.5: the cycle is 2, so inCycle 1.5, progress 1.5, then
    // folded to 0.5.
    double inCycle = std::fmod(local, cycleDuration());
    // Without this, the end of the last cycle, which valueAt still accepts, would give progress 0
    // and snap back to fromValue.
    if (local > 0 && inCycle == 0) {
        inCycle = cycleDuration(); // the very end of a cycle shows its last value
    }
    double progress = inCycle / duration;
    if (autoreverses && progress > 1) {
        progress = 2 - progress;
    }
    return fromValue + (toValue - fromValue) * applyTiming(timingFunction, std::clamp(progress, 0.0, 1.0));
}

} // namespace ui
