#include "account/ApprovalWait.h"

#include "platform/core/Localization.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/View.h"
#include "service/ServiceActions.h"
#include "widgets/StatusHUDView.h"

#include <nlohmann/json.hpp>

ApprovalWait::~ApprovalWait() { stop(); }

void ApprovalWait::start(const std::shared_ptr<ui::View>& view, const std::weak_ptr<WebServiceProtocol>& delegate) {
    if (timer_)
        return;
    view_ = view;
    StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(view, core::localized("wait_admin_confirm"), 1.0f, "1",
                                                            true);
    timer_ = core::Timer::scheduledTimer(kPollSeconds, true, [delegate](core::Timer& timer) {
        const auto screen = delegate.lock();
        if (!screen) {
            timer.invalidate();
            return;
        }
        ServiceActions::getNotification().send(screen, kPollTag);
    });
}

void ApprovalWait::stop() {
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
    if (const auto view = view_.lock())
        StatusHUDView::hideFromViewAnimated(*view, true);
}

bool ApprovalWait::isApproval(const nlohmann::json& reply) {
    const auto entries = reply.find("Notification");
    if (entries == reply.end() || !entries->is_array())
        return false;
    const std::string watch = core::UserSettings::shared().string("AddDeviceID").value_or("");
    if (watch.empty())
        return false;
    for (const nlohmann::json& entry : *entries) {
        if (entry.is_object() && net::jsonInteger(entry, "Type") == 3 &&
            net::jsonText(entry, "DeviceID").value_or("") == watch)
            return true;
    }
    return false;
}
