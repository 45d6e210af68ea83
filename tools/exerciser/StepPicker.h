#pragma once

#include "tools/exerciser/ControlSurvey.h"
#include "tools/exerciser/SeededRandom.h"
#include "tools/exerciser/Step.h"

#include <cstdint>
#include <vector>

namespace exerciser {

class ExerciserWorld;

// Chooses each next step of a seeded run: mostly a control of the top screen and what a person does
// with one of its kind, now and then time passing, an event of the service, the bar's back, another
// watch chosen from the menu, or signing out and in again.
class StepPicker {
public:
    explicit StepPicker(std::uint64_t seed) : random_(seed) {}

    Step next(ExerciserWorld& world, const std::vector<Control>& controls);

private:
    Step onControl(const Control& control);
    Step timePassing();

    SeededRandom random_;
};

} // namespace exerciser
