#pragma once

#include "platform/ui/ViewController.h"
#include "screenkit/WatchArgument.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The in-app notifications that ask the root container to push a screen: for each, how the screen
// is made and which localisation key titles it. A screen that works for a watch is made for the
// current watch as the container finds it when the notification reaches it. The relation screen is
// not among them: its notification (showEditHeadAndName) carries the association request it answers,
// and the container makes it for that request.
struct ScreenRoute {
    std::string notification;
    std::string titleKey;
    // The title of the K4 family (user setting deviceModelType 1), when the screen has one.
    std::optional<std::string> k4TitleKey;
    std::function<std::shared_ptr<ui::ViewController>(WatchArgument)> make;

    // A new screen for the current watch, titled for its family.
    std::shared_ptr<ui::ViewController> makeTitled() const;
};

class ScreenRoutes {
public:
    static const std::vector<ScreenRoute>& pushed();
    static const ScreenRoute* find(const std::string& notification);
};
