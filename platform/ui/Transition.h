#pragma once

#include <functional>

namespace ui {

// Screen transitions (push, pop, modal presentation): the model changes at once, the end (the
// did-appear events, the completions) comes after the transition's duration, or at once when it is
// not animated. A new transition first finishes the one in flight, so that two never overlap.
class Transition {
public:
    static constexpr double kNavigationDuration = 0.35;
    static constexpr double kModalDuration = 0.4;

    static void start(bool animated, double duration, std::function<void()> finish);
    // Ends the transition in flight now, if any.
    static void finishPending();
    static bool isInFlight();
};

} // namespace ui
