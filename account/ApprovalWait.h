#pragma once

#include <functional>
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
// stops it when it leaves the stack; it stops itself when destroyed.
//
// The service hands each notification entry out once, to whichever poll asks first, so a running
// wait hears every poll's replies (hear, from the NotificationStream): its own, which its screen
// hands on, and the home screen's beneath it. The first reply that tells of the approval ends the
// wait, whichever poll took it. An approval can also come before the wait has started (a watch
// nobody administers is bound at once, and the home poll may take its entry before the binding's
// reply has started the wait): from the binding's check on (bindingBegins), the approvals heard are
// kept, and a wait that starts after one of them ends at once.
//
// Thread: main thread only, but for hear.
class ApprovalWait {
public:
    static constexpr double kPollSeconds = 5.0;
    static constexpr int kPollTag = 20;

    ApprovalWait() = default;
    ~ApprovalWait();
    ApprovalWait(const ApprovalWait&) = delete;
    ApprovalWait& operator=(const ApprovalWait&) = delete;

    // The poll replies go to the delegate, held weakly by the timer; the delegate hands them to hear.
    // Once an approval is heard the wait stops, then approved runs.
    void start(const std::shared_ptr<ui::View>& view, const std::weak_ptr<WebServiceProtocol>& delegate,
               std::function<void()> approved);
    // Removes the overlay and stops the poll.
    void stop();
    // A binding begins (its "LinkDeviceCheck" goes): the approvals heard so far are forgotten, and
    // those heard from now on are kept for its wait until one has ended a wait.
    static void bindingBegins();
    bool isWaiting() const { return timer_ != nullptr; }

    // A "Code" 1 reply of "GetNotification", from any poll: every running wait it tells of the
    // approval ends. From any thread: the waits hear it on the main thread, at once when called
    // there, else queued (then only its type-3 entries travel).
    static void hear(const nlohmann::json& reply);

    // Whether a poll reply tells of the approval: an entry of "Notification" whose "Type" reads as
    // the integer 3 and whose "DeviceID" is the user setting AddDeviceID (the watch being bound).
    // While AddDeviceID is empty (the answer that started the binding named no watch), the first
    // entry of type 3 tells of it.
    static bool isApproval(const nlohmann::json& reply);

private:
    static void hearOnMain(const nlohmann::json& reply);
    // Ends the wait as an approval does: it stops, then the screen goes on.
    void approve();

    std::weak_ptr<ui::View> view_;
    std::shared_ptr<core::Timer> timer_;
    std::function<void()> approved_;
};
