#pragma once

#include "app/tour/TourGuide.h"
#include "app/tour/TourStop.h"

#include <functional>
#include <string>
#include <utility>

// The kinds of step most stops are made of.
using TourAction = std::function<void(TourGuide&)>;

// Ends once a screen of that kind is on top (opened, or returned to).
template <class Screen>
TourStep stepTo(std::string picture, TourAction act, double bound = TourStep::kBound) {
    return {std::move(picture), std::move(act), [](TourGuide& guide) { return guide.onTop<Screen>(); },
            "its screen on top", bound};
}

// Ends once the screen has shown a toast: how the screens tell the service's answer.
inline TourStep stepToToast(std::string picture, TourAction act, double bound = TourStep::kBound) {
    return {std::move(picture), std::move(act), [](TourGuide& guide) { return guide.toastsSinceStep() > 0; },
            "the answer's toast", bound};
}

// Ends once that toast (a localisation key) has shown.
inline TourStep stepToToast(std::string picture, TourAction act, std::string key,
                            double bound = TourStep::kBound) {
    return {std::move(picture), std::move(act), [key](TourGuide& guide) { return guide.toastSinceStep(key); },
            "the toast \"" + key + "\"", bound};
}

// A save that the screen answers with a toast (that localisation key's; any, when empty) and by
// closing, back to the screen beneath.
template <class Beneath>
TourStep stepSavedBackTo(std::string picture, TourAction save, std::string toastKey = {},
                         double bound = TourStep::kBound) {
    return {std::move(picture), std::move(save),
            [toastKey](TourGuide& guide) {
                const bool toasted =
                    toastKey.empty() ? guide.toastsSinceStep() > 0 : guide.toastSinceStep(toastKey);
                return toasted && guide.onTop<Beneath>();
            },
            "the saved answer's toast and the screen beneath", bound};
}

// Ends at once: what the step shows is there as soon as it is done.
inline TourStep stepShown(std::string picture, TourAction act) {
    return {std::move(picture), std::move(act), [](TourGuide&) { return true; }, "nothing", TourStep::kBound};
}
