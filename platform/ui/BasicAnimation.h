#pragma once

#include <limits>
#include <optional>
#include <string>

namespace ui {

enum class TimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

// A layer animation of one numeric key path ("transform.scale", "opacity", ...) from one value to
// another. It is recorded on the layer, not run: the renderer and tests read it, and valueAt() says
// what it shows at a media time.
struct BasicAnimation {
    static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

    // A whole turn about the z axis every second, at an even pace, without end: a busy spinner.
    static BasicAnimation endlessTurn();

    std::string keyPath;
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25;
    // Media time at which it starts; 0 means when it is added to a layer.
    double beginTime = 0;
    bool autoreverses = false;
    double repeatCount = 0; // 0 plays once; kRepeatForever without end
    bool removedOnCompletion = true;
    TimingFunction timingFunction = TimingFunction::Default;

    // Length of one cycle (forward, and back when it auto-reverses).
    double cycleDuration() const { return autoreverses ? 2 * duration : duration; }
    // Time from the begin time to the end; infinite when it repeats for ever.
    double activeDuration() const;
    // The value shown at the media time; nothing before it begins or after it has ended.
    std::optional<double> valueAt(double mediaTime) const;
};

} // namespace ui
