#include "account/ApprovalWait.h"

#include "platform/core/DispatchQueue.h"
#include "platform/core/Localization.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/View.h"
#include "service/ServiceActions.h"
#include "widgets/StatusHUDView.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

// The waits that run, in the order they started; main thread only, never destroyed.
std::vector<ApprovalWait*>& running() {
    static auto* waits = new std::vector<ApprovalWait*>();
    return *waits;
}

bool isTypeThree(const nlohmann::json& entry) {
    return entry.is_object() && net::jsonInteger(entry, "Type") == 3;
}

const nlohmann::json* notificationsOf(const nlohmann::json& reply) {
    const auto entries = reply.is_object() ? reply.find("Notification") : reply.end();
    return reply.is_object() && entries != reply.end() && entries->is_array() ? &*entries : nullptr;
}

std::string awaitedWatch() {
    return core::UserSettings::shared().string("AddDeviceID").value_or("");
}

// What was heard since the binding under way began, for a wait that starts after it: whether an
// entry of type 3 came, and whether one named the watch awaited then. A watch's approval cannot come
// before its binding's check has named it, so what is heard meanwhile counts only as "any watch".
// Main thread only, never destroyed.
struct HeardApprovals {
    bool keeping = false;
    bool any = false;
    std::string awaited; // the AddDeviceID an entry named while it was set
};
HeardApprovals& heard() {
    static auto* kept = new HeardApprovals();
    return *kept;
}

void keepApprovals(const nlohmann::json& reply) {
    HeardApprovals& kept = heard();
    const nlohmann::json* entries = notificationsOf(reply);
    if (!kept.keeping || !entries)
        return;
    const std::string watch = awaitedWatch();
    for (const nlohmann::json& entry : *entries) {
        if (!isTypeThree(entry))
            continue;
        kept.any = true;
        if (!watch.empty() && net::jsonText(entry, "DeviceID").value_or("") == watch)
            kept.awaited = watch;
    }
}

bool approvalWasHeard() {
    const HeardApprovals& kept = heard();
    const std::string watch = awaitedWatch();
    return kept.keeping && (watch.empty() ? kept.any : kept.awaited == watch);
}

// An approval has ended a wait: nothing more is kept until the next binding begins.
void stopKeeping() {
    heard() = HeardApprovals{};
}

} // namespace

ApprovalWait::~ApprovalWait() { stop(); }

void ApprovalWait::start(const std::shared_ptr<ui::View>& view, const std::weak_ptr<WebServiceProtocol>& delegate,
                         std::function<void()> approved) {
    if (timer_)
        return;
    view_ = view;
    approved_ = std::move(approved);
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
    running().push_back(this);
    if (approvalWasHeard()) {
        stopKeeping();
        approve();
    }
}

void ApprovalWait::approve() {
    const std::function<void()> goOn = std::move(approved_);
    stop();
    if (goOn)
        goOn();
}

void ApprovalWait::bindingBegins() {
    heard() = HeardApprovals{};
    heard().keeping = true;
}

void ApprovalWait::stop() {
    if (!timer_)
        return;
    std::erase(running(), this);
    timer_->invalidate();
    timer_.reset();
    approved_ = nullptr;
    if (const auto view = view_.lock())
        StatusHUDView::hideFromViewAnimated(*view, true);
}

void ApprovalWait::hear(const nlohmann::json& reply) {
    if (core::RunLoop::isMainThread()) {
        hearOnMain(reply);
        return;
    }
    const nlohmann::json* entries = notificationsOf(reply);
    if (!entries || std::none_of(entries->begin(), entries->end(), isTypeThree))
        return; // nothing a wait could end on: no trip to the main thread
    nlohmann::json approvals = nlohmann::json::array();
    std::copy_if(entries->begin(), entries->end(), std::back_inserter(approvals), isTypeThree);
    core::DispatchQueue::main().async(
        [typeThree = nlohmann::json{{"Notification", std::move(approvals)}}] { hearOnMain(typeThree); });
}

void ApprovalWait::hearOnMain(const nlohmann::json& reply) {
    keepApprovals(reply);
    if (running().empty() || !isApproval(reply))
        return;
    stopKeeping();
    // Each ends before the screens go on, since going on may start or stop other waits.
    const std::vector<ApprovalWait*> ending = running();
    std::vector<std::function<void()>> goOn;
    for (ApprovalWait* wait : ending) {
        goOn.push_back(std::move(wait->approved_));
        wait->stop();
    }
    for (const auto& approved : goOn) {
        if (approved)
            approved();
    }
}

bool ApprovalWait::isApproval(const nlohmann::json& reply) {
    const nlohmann::json* entries = notificationsOf(reply);
    if (!entries)
        return false;
    const std::string watch = awaitedWatch();
    return std::any_of(entries->begin(), entries->end(), [&watch](const nlohmann::json& entry) {
        return isTypeThree(entry) && (watch.empty() || net::jsonText(entry, "DeviceID").value_or("") == watch);
    });
}
