#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

class WebServiceProtocol;
namespace core {
class Timer;
}
namespace ui {
class View;
}

// The wait for a watch's administrator to agree to a binding, as the binding screens run it: the
// status overlay over the screen's view ("wait_admin_confirm") and a poll ("GetNotification",
// kPollTag) every kPollSeconds on the main loop, the first one kPollSeconds after the start. One wait
// at a time: starting again while it runs keeps the running overlay and timer. The screen owns it and
// stops it when it leaves the stack; it stops itself when destroyed. Main thread only.
class ApprovalWait {
public:
    static constexpr double kPollSeconds = 5.0;
    static constexpr int kPollTag = 20;

    ApprovalWait() = default;
    ~ApprovalWait();
    ApprovalWait(const ApprovalWait&) = delete;
    ApprovalWait& operator=(const ApprovalWait&) = delete;

    // The poll replies go to the delegate, held weakly by the timer.
    void start(const std::shared_ptr<ui::View>& view, const std::weak_ptr<WebServiceProtocol>& delegate);
    // Removes the overlay and stops the poll.
    void stop();
    bool isWaiting() const { return timer_ != nullptr; }

    // Whether a poll reply tells of the approval: an entry of "Notification" whose "Type" reads as
    // the integer 3 and whose "DeviceID" is the user setting AddDeviceID (the watch being bound).
    static bool isApproval(const nlohmann::json& reply);

private:
    std::weak_ptr<ui::View> view_;
    std::shared_ptr<core::Timer> timer_;
};
