/*
 * Passes each GetNotification reply to the approval waits and to at most one home poll, and keeps
 * the process-wide list of started home polls as weak pointers under one mutex. addHomePoll
 * records a poll as it starts, homePolls turns the records into owning pointers for the polls
 * still alive, and fromApprovalWait picks the last of those that still runs.
 */
#include "shell/NotificationStream.h"

#include "account/ApprovalWait.h"
#include "shell/HomePoll.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

namespace {

// The home polls of the process, in the order they started; never destroyed.
struct HomePolls {
    std::mutex mutex;
    std::vector<std::weak_ptr<HomePoll>> started;
};
HomePolls& homePollList() {
    // A function-local static pointer: it is built on first use, and the language makes that first
    // build thread-safe.
    static auto* all = new HomePolls();
    return *all;
}

} // namespace

void NotificationStream::fromHomePoll(HomePoll& poll, const nlohmann::json& reply) {
    ApprovalWait::hear(reply);
    poll.actOnReply(reply);
}

void NotificationStream::fromApprovalWait(const nlohmann::json& reply) {
    ApprovalWait::hear(reply);
    const auto polls = homePolls();
    // The search runs from the back, so the poll started last that still runs wins; with polls A,
    // B, C where C has stopped, B acts. With none running, only the waits hear the reply.
    const auto onTop = std::find_if(polls.rbegin(), polls.rend(),
                                    [](const std::shared_ptr<HomePoll>& poll) { return poll->isRunning(); });
    if (onTop != polls.rend())
        (*onTop)->actOnReplyOfAWait(reply);
}

void NotificationStream::addHomePoll(const std::weak_ptr<HomePoll>& poll) {
    HomePolls& list = homePollList();
    std::lock_guard lock(list.mutex);
    // Expired entries are pruned on each add, so the list holds no more than the polls alive now
    // plus the one added.
    std::erase_if(list.started, [](const std::weak_ptr<HomePoll>& started) { return started.expired(); });
    list.started.push_back(poll);
}

std::vector<std::shared_ptr<HomePoll>> NotificationStream::homePolls() {
    HomePolls& list = homePollList();
    std::lock_guard lock(list.mutex);
    std::vector<std::shared_ptr<HomePoll>> alive;
    // Each weak pointer is locked while the mutex is held, so callers get owning pointers they can
    // use after the lock is released.
    for (const auto& weak : list.started) {
        if (auto poll = weak.lock())
            alive.push_back(std::move(poll));
    }
    return alive;
}
