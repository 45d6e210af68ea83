#pragma once

#include <functional>
#include <string>
#include <vector>

class TourGuide;

// One thing the tour does on a screen, as a person would, and what shows once it is done. The tour
// waits for that on the clock as it runs, at most the bound, then takes the screen's picture.
struct TourStep {
    static constexpr double kBound = 10;

    // Names the step's picture ("watch-settings-saved").
    std::string picture;
    // What the person does; it may throw ui::testing::HarnessError when the screen does not let it.
    std::function<void(TourGuide&)> act;
    // What shows once it is done, and how the tour says it when it does not. It may throw as act
    // may (a screen it reads is not on top): the visit then ends there, named.
    std::function<bool(TourGuide&)> done;
    std::string awaited;
    double bound = kBound;
};

// A screen of the tour: how it is reached and its main road, step by step. A stop starts on the home
// screen (the tour returns there first), unless it starts where the stop before it left off.
struct TourStop {
    // The screen's name in the closing lines.
    std::string screen;
    std::vector<TourStep> steps;
    bool fromHome = true;
};
