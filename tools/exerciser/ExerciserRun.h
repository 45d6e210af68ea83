#pragma once

#include "tools/exerciser/Fault.h"
#include "tools/exerciser/Step.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace exerciser {

struct RunOptions {
    std::uint64_t seed = 1;
    // Steps chosen from the seed; ignored when replaying.
    int steps = 100;
    // The steps to take instead of choosing them: a replay, or a shrinker's try.
    std::optional<std::vector<Step>> replay = std::nullopt;
    // The screen's invariants every this many steps; the screenshot checks every pictureEvery.
    int checkEvery = 3;
    int pictureEvery = 9;
    int resourcesEvery = 50;
    // Where the steps are written as they are taken (StepLog), and the screen's picture where a
    // fault was found (beside it, ".png"); empty: nowhere.
    std::filesystem::path log = {};
};

struct RunResult {
    // The steps taken, the last of them the one after which the fault was found.
    std::vector<Step> steps;
    std::optional<Fault> fault;
    // What the steps came to (the kinds of step, the service's events, the skipped), counted.
    std::map<std::string, int> events;
};

// One run of the exerciser in a fresh world: the steps of the seed (or the replay), each checked as
// RunOptions says, until a fault or the last step. An exception that escapes a step is a fault.
RunResult runExerciser(const RunOptions& options);

} // namespace exerciser
