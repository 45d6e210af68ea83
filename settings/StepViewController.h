#pragma once

#include "settings/HealthDetailViewController.h"

// The watch's step count as the health menu read it, with the calories and the distance worked out
// from it. An empty count becomes "0" in the health state.
class StepViewController : public HealthDetailViewController {
public:
    explicit StepViewController(WatchArgument watch) : HealthDetailViewController(std::move(watch)) {}

protected:
    std::vector<std::pair<std::string, std::string>> rowTexts() override;
};
