#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

class HomePoll;

// The one place every "GetNotification" reply passes, whichever poll took it: a home screen's poll
// (on its thread) or a binding screen's approval wait (on the main thread). The service hands each
// notification entry out once, to whichever poll asks first, so each reply is given to everything
// its entries concern:
// - every running approval wait hears it (ApprovalWait::hear, on the main thread), and an approval
//   heard before the wait of the binding under way has started is kept for it;
// - one home poll acts on it by its own rules and gates: the poll that took it, on its thread; or,
//   for a wait's reply, the home poll started last that still runs (the home screen on top), handed
//   to that poll's thread. Each reply is acted on by one home poll, as each entry goes to one poll.
//
// Thread: fromHomePoll on the thread that handles the poll's reply, fromApprovalWait and stopping
// on the main thread; neither waits for another thread. The list of home polls is locked inside.
class NotificationStream {
public:
    // A "Code" 1 reply of the home poll's "GetNotification" (or of its start-up locate request,
    // which the poll reads by the same rules): the waits hear it, then the poll acts on it here.
    static void fromHomePoll(HomePoll& poll, const nlohmann::json& reply);
    // A "Code" 1 reply of an approval wait's "GetNotification" (main thread).
    static void fromApprovalWait(const nlohmann::json& reply);

    // A home poll whose thread has started (any thread); it is passed over once it has stopped or
    // ended.
    static void addHomePoll(const std::weak_ptr<HomePoll>& poll);
    // The home polls that have not ended, in the order they started (main thread, where they end).
    static std::vector<std::shared_ptr<HomePoll>> homePolls();
};
