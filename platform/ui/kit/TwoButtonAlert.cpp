/*
 * Builds an AlertView from the left title and a one-element list holding the right title, wires
 * its click callback to the two callables, shows it and returns it to the caller.
 */
#include "platform/ui/kit/TwoButtonAlert.h"

#include "platform/ui/AlertView.h"

namespace ui::kit {

std::shared_ptr<AlertView> TwoButtonAlert::show(const std::string& title, const std::string& message,
                                                const std::string& leftTitle, const std::string& rightTitle,
                                                std::function<void()> onLeft, std::function<void()> onRight) {
    auto alert = std::make_shared<AlertView>(title, message, std::weak_ptr<AlertViewDelegate>{}, leftTitle,
                                             std::vector<std::string>{rightTitle});
    alert->setOnButtonClicked(
        [onLeft = std::move(onLeft), onRight = std::move(onRight)](AlertView&, int index) {
            // Index 0 runs the left callback and any other index runs the right one; an empty
            // callback is skipped, so a click on that button does nothing more.
            const auto& callback = index == 0 ? onLeft : onRight;
            if (callback) {
                callback();
            }
        });
    alert->show();
    return alert;
}

} // namespace ui::kit
