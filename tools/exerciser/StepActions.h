#pragma once

#include "tools/exerciser/Step.h"

#include <string>

namespace exerciser {

class ExerciserWorld;

// Takes the step as a person would and waits for the replies it brought. Answers what it came to,
// for the run's counts: the step's kind, the event's kind, or "skipped: ..." when a person could not
// take it (its control is not on the screen, or something covers it).
std::string takeStep(ExerciserWorld& world, const Step& step);

} // namespace exerciser
