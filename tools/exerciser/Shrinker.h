#pragma once

#include "tools/exerciser/Step.h"

#include <functional>
#include <vector>

namespace exerciser {

// Shortens a failing run: drops ever smaller runs of steps (halves, quarters, ... single steps) as
// long as what is left still fails, within a budget of tries, since each try is a whole run.
// Answers the shortest failing sequence found; the steps given fail by assumption.
std::vector<Step> shrinkSteps(std::vector<Step> steps, const std::function<bool(const std::vector<Step>&)>& stillFails,
                              int mostTries);

} // namespace exerciser
