#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class AlertView;
}

namespace ui::kit {

// An alert with a left and a right button, each with its own callback (either may be empty).
class TwoButtonAlert {
public:
    static std::shared_ptr<AlertView> show(const std::string& title, const std::string& message,
                                           const std::string& leftTitle, const std::string& rightTitle,
                                           std::function<void()> onLeft, std::function<void()> onRight);
};

} // namespace ui::kit
