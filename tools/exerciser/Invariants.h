#pragma once

#include "platform/core/Clock.h"
#include "tools/exerciser/Fault.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>

namespace exerciser {

class ExerciserWorld;

// What must hold whatever a person did, checked around the steps of a run:
// - no spinner or "Loading..." shown for 90 s of virtual time with no request unanswered;
// - the top screen answers a touch at its middle (nothing left over it that takes it);
// - at home, the screen names the watch that `binnumber` names, a watch the account holds, and
//   every watch row of the store has its settings row;
// - no request names a watch the account no longer held when the step began;
// - alerts, sheets, toasts and presented screens lie within the screen, and a sheet's buttons take a tap;
// - the screenshot checks find nothing (with the design's exemptions);
// - descriptors and the store's size stay bounded.
class Invariants {
public:
    static constexpr double kLongestSpinner = 90;
    static constexpr std::size_t kMoreDescriptors = 64;
    static constexpr std::uintmax_t kLargestStore = std::uintmax_t{64} << 20;

    explicit Invariants(ExerciserWorld& world);

    // Before each step: what the account holds and the requests received so far.
    void beforeStep();
    // After each step: the requests it brought and the spinners' time.
    std::optional<Fault> afterStep();
    // Every few steps: the screen reached.
    std::optional<Fault> checkScreen(bool withPicture);
    // Now and then: what the process holds.
    std::optional<Fault> checkResources();

private:
    std::optional<Fault> checkRequests();
    std::optional<Fault> checkSpinner();
    std::optional<Fault> checkTouch();
    std::optional<Fault> checkHome();
    std::optional<Fault> checkModals();
    std::optional<Fault> checkPicture();

    ExerciserWorld& world_;
    std::set<std::string> heldAtStep_;
    std::size_t requestsAtStep_ = 0;
    std::optional<core::MonoTime> spinnerSince_;
    std::size_t descriptorsAtStart_ = 0;
};

} // namespace exerciser
