#pragma once

#include "settings/ListChooserViewController.h"

// The reward flowers the watch shows ("Flower_Num").
class FlowersRewardViewController : public ListChooserViewController {
public:
    FlowersRewardViewController();

protected:
    std::vector<Choice> choices() const override;
    void seed(core::UserSettings& defaults, const DeviceSetModel& record) const override;
};
