/*
 * Builds the step screen's three rows (steps, calories and distance) from the shared health
 * state's step count. HealthReadings turns that count into the three value texts, using the
 * localized unit words.
 */
#include "settings/StepViewController.h"

#include "platform/core/Localization.h"
#include "settings/HealthReadings.h"
#include "settings/HealthState.h"

std::vector<std::pair<std::string, std::string>> StepViewController::rowTexts() {
    HealthState& state = HealthState::shared();
    // The "0" is written back into the shared state, so later readers of the count see it too.
    if (state.healthStepCount.empty())
        state.healthStepCount = "0";
    const HealthReadings::StepTexts texts =
        HealthReadings::stepTexts(state.healthStepCount, core::localized("step_number"),
                                  core::localized("step_nengliang"), core::localized("step_juli"));
    return {{core::localized("watch_step_num"), texts.steps},
            {core::localized("watch_step_kal"), texts.calories},
            {core::localized("watch_step_juli"), texts.distance}};
}
