#pragma once

#include "settings/ListChooserViewController.h"

// How long the watch's screen stays lit, in seconds ("lightTime").
class LightTimeViewController : public ListChooserViewController {
public:
    explicit LightTimeViewController(WatchArgument watch);

protected:
    std::vector<Choice> choices() const override;
    void seed(core::UserSettings& defaults, const DeviceSetModel& record) const override;
};
