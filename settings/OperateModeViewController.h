#pragma once

#include "settings/ListChooserViewController.h"

// The working mode: how often the watch reports its position ("Dingwei_Mode", "Dingwei_Time").
class OperateModeViewController : public ListChooserViewController {
public:
    explicit OperateModeViewController(WatchArgument watch);

protected:
    std::vector<Choice> choices() const override;
    void seed(core::UserSettings& defaults, const DeviceSetModel& record) const override;
};
