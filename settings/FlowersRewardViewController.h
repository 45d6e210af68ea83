/*
 * Declares the reward-flower chooser, which supplies the choices and seeding that
 * ListChooserViewController needs.
 */
#pragma once

#include "settings/ListChooserViewController.h"

// The reward flowers the watch shows ("Flower_Num").
class FlowersRewardViewController : public ListChooserViewController {
public:
    explicit FlowersRewardViewController(WatchArgument watch);

protected:
    std::vector<Choice> choices() const override;
    void seed(core::UserSettings& defaults, const DeviceSetModel& record) const override;
};
