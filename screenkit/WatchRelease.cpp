/*
 * Tells the screens of a run that a watch has left the account, and lets each screen that follows
 * a watch act on it. announce records the watch's id in a process-wide list under a mutex and then
 * posts kNotification; releasesSoFar and releasedSince read that list as marks and ranges. For
 * each screen, follow registers one observer whose callback compares the posted id with deviceId_
 * and calls release. release sets released_, runs stop_ if one was given and pops the screen
 * through closing_. send drops requests once released_ is set, and screenDidAppear carries out a
 * close that follow found was due.
 */
#include "screenkit/WatchRelease.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/ui/ViewController.h"
#include "service/ServiceRequest.h"
#include "store/DataManager.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// A push names the watch by the integer value of its id.
bool sameWatch(const std::string& one, const std::string& other) {
    // Ids match by the number core::leadingInteger gives for each, not by equal text.
    return core::leadingInteger(one) == core::leadingInteger(other);
}

// Every release of this run, in order (a handful a session), so that a mark is an index into it.
struct ReleasedWatches {
    // Guards deviceIds, since an announcement may come from any thread.
    std::mutex mutex;
    std::vector<long long> deviceIds;
};

ReleasedWatches& releasedWatches() {
    static ReleasedWatches released;
    return released;
}

} // namespace

void WatchRelease::announce(const std::string& deviceId) {
    {
        ReleasedWatches& released = releasedWatches();
        const std::lock_guard lock(released.mutex);
        released.deviceIds.push_back(core::leadingInteger(deviceId));
    }
    // Posted after the lock is dropped, so no observer runs while the mutex is held.
    core::NotificationCenter::shared().post(kNotification, deviceId);
}

std::uint64_t WatchRelease::releasesSoFar() {
    ReleasedWatches& released = releasedWatches();
    const std::lock_guard lock(released.mutex);
    // The count is the mark: releasedSince(mark, id) looks only at entries from that index on. For
    // example, with three releases so far the mark is 3, and a fourth release of "7" lands at
    // index 3, so releasedSince(3, "7") is true and releasedSince(4, "7") is false.
    return released.deviceIds.size();
}

bool WatchRelease::releasedSince(std::uint64_t mark, const std::string& deviceId) {
    ReleasedWatches& released = releasedWatches();
    const std::lock_guard lock(released.mutex);
    const std::vector<long long>& ids = released.deviceIds;
    // A mark past the end is clamped to the size, which gives an empty range and false.
    const auto since = ids.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(mark, ids.size()));
    return std::find(since, ids.end(), core::leadingInteger(deviceId)) != ids.end();
}

void WatchRelease::follow(ui::ViewController& screen, std::string deviceId, std::function<void()> stop) {
    deviceId_ = std::move(deviceId);
    stop_ = std::move(stop);
    // The observer is registered once per member. A later follow only replaces deviceId_ and
    // stop_, which the callback reads through this.
    if (!std::exchange(observing_, true))
        observers_.observe<ui::ViewController>(
            screen.weak_from_this(), kNotification,
            [this](ui::ViewController& shown, const core::Notification& post) {
                const auto* named = std::any_cast<std::string>(&post.object);
                // A post whose object is not a std::string, or one that arrives while no watch is
                // followed, is ignored.
                if (named && !deviceId_.empty() && sameWatch(*named, deviceId_))
                    release(shown);
            });
    // A watch for which the store's lookup comes back empty is released at once; its close waits
    // for screenDidAppear.
    if (!deviceId_.empty() && DataManager::shareInstance().isSelectFaWithDevice(deviceId_).empty()) {
        released_ = true;
        closeOnAppear_ = true;
    }
}

void WatchRelease::screenDidAppear(ui::ViewController& screen) {
    closing_.screenDidAppear(screen);
    // The exchange clears the flag, so the close is posted at most once per follow.
    if (!std::exchange(closeOnAppear_, false))
        return;
    // After the transition that showed it has ended.
    core::RunLoop::main().post([this, weak = screen.weak_from_this()] {
        if (const auto alive = weak.lock())
            closing_.pop(*alive);
    });
}

void WatchRelease::send(const ServiceRequest& request, std::shared_ptr<WebServiceProtocol> delegate,
                        std::int64_t tag) const {
    // Once released, the request is dropped and the delegate hears nothing.
    if (!released_)
        request.send(std::move(delegate), tag);
}

void WatchRelease::release(ui::ViewController& screen) {
    // The guard keeps stop_ and the pop to one run, for example when the same watch is announced
    // twice.
    if (released_)
        return;
    released_ = true;
    if (stop_)
        stop_();
    closing_.pop(screen);
}
