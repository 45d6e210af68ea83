/*
 * Runs one session of the exerciser in a fresh world: each step is taken from the replay or picked
 * from the seed and the controls now on screen, then logged, taken and followed by the checks due.
 * Invariants::beforeStep runs just before each step, so the request and watch checks in afterStep
 * compare against that step's snapshot. The first fault, or an exception escaping a step, ends the
 * run. With a log path, the window's picture is saved beside the log. Waits that ran out are added
 * to the event counts.
 */
#include "tools/exerciser/ExerciserRun.h"

#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "tools/exerciser/ControlSurvey.h"
#include "tools/exerciser/ExerciserWorld.h"
#include "tools/exerciser/Invariants.h"
#include "tools/exerciser/StepActions.h"
#include "tools/exerciser/StepLog.h"
#include "tools/exerciser/StepPicker.h"

#include <exception>

namespace exerciser {

namespace {

std::optional<Fault> checksDue(Invariants& invariants, const RunOptions& options, int taken, bool last) {
    if (auto fault = invariants.afterStep())
        return fault;
    // A check is due on every multiple of its interval and always on the last step; an interval of
    // zero or less leaves only the last step. With 10 steps, checkEvery 3 and pictureEvery 9, the
    // screen is checked after steps 3, 6, 9 and 10, with the picture on 9 and 10.
    const auto due = [&](int every) { return last || (every > 0 && taken % every == 0); };
    if (due(options.checkEvery)) {
        if (auto fault = invariants.checkScreen(due(options.pictureEvery)))
            return fault;
    }
    if (due(options.resourcesEvery))
        return invariants.checkResources();
    return std::nullopt;
}

void runSteps(ExerciserWorld& world, const RunOptions& options, RunResult& result) {
    Invariants invariants(world);
    StepPicker picker(options.seed);
    StepLog log(options.log, options.seed);
    // A replay's length overrides options.steps.
    const int count = options.replay ? static_cast<int>(options.replay->size()) : options.steps;
    for (int i = 0; i < count; ++i) {
        // A replayed step is used as recorded, without surveying the screen.
        const Step step = options.replay ? (*options.replay)[i]
                                         : picker.next(world, surveyControls(*world.person().window()));
        // Logged and recorded before it is taken, so a step that throws or faults is the last one
        // in result.steps.
        log.add(step);
        result.steps.push_back(step);
        invariants.beforeStep();
        ++result.events[takeStep(world, step)];
        if ((result.fault = checksDue(invariants, options, i + 1, i + 1 == count)))
            return;
    }
}

} // namespace

RunResult runExerciser(const RunOptions& options) {
    RunResult result;
    ExerciserWorld world;
    if (!world.start()) {
        result.fault = Fault{"start", world.problem()};
        return result;
    }
    try {
        runSteps(world, options, result);
    } catch (const std::exception& error) {
        result.fault = Fault{"exception", error.what()};
    }
    // The picture goes to the log path with ".png" appended.
    if (result.fault && !options.log.empty())
        ui::render::Screenshot::writePNG(*world.person().window(), options.log.string() + ".png");
    if (world.repliesWaitedOut() > 0)
        result.events["waited out: replies"] = world.repliesWaitedOut();
    if (world.pushesWaitedOut() > 0)
        result.events["waited out: pushes"] = world.pushesWaitedOut();
    return result;
}

} // namespace exerciser
