#pragma once

#include "settings/HealthDetailViewController.h"

// The heart rate as the health menu read it ("68" when none was taken), and the fixed result.
class heartViewController : public HealthDetailViewController {
public:
    static constexpr const char* kDefaultHeartRate = "68";

    explicit heartViewController(WatchArgument watch) : HealthDetailViewController(std::move(watch)) {}

protected:
    std::vector<std::pair<std::string, std::string>> rowTexts() override;
};
