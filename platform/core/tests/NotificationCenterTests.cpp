/*
 * Tests NotificationCenter: observers are added with an owning shared_ptr and a name, and a post
 * calls them on the posting thread. Observers whose owner is gone are skipped. Removal works by
 * token or by owner, including removal from inside another observer during a post.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace core {
namespace {

TEST(NotificationCenterTest, APostOnAWorkerReachesObserversOnThatThreadAndSkipsADestroyedOne) {
    NotificationCenter center;
    auto screen = std::make_shared<int>(1);
    auto closedScreen = std::make_shared<int>(2);
    std::thread::id deliveredOn;
    std::any object;
    int closedCalls = 0;
    center.addObserver(screen, "refreshSMS", [&](const Notification& n) {
        deliveredOn = std::this_thread::get_id();
        object = n.object;
    });
    center.addObserver(closedScreen, "refreshSMS", [&](const Notification&) { ++closedCalls; });
    // This drops the only reference to closedScreen's owner, so its observer must not run even
    // though it was never removed.
    closedScreen.reset();

    Thread poller("poller", nullptr, Thread::Lifetime::UntilStopped);
    std::atomic<bool> posted{false};
    poller.loop().post([&] {
        center.post("refreshSMS", 3);
        posted = true;
    });
    // The main loop runs until the poller's task has finished. Delivery happened inside
    // center.post on the poller, so the results are already in place.
    ASSERT_TRUE(RunLoop::current().runUntil([&] { return posted.load(); }));
    EXPECT_EQ(deliveredOn, poller.id());
    EXPECT_EQ(std::any_cast<int>(object), 3);
    EXPECT_EQ(closedCalls, 0);
}

TEST(NotificationCenterTest, OnlyObserversOfTheNameAreCalledAndRemovalStopsDelivery) {
    NotificationCenter center;
    auto owner = std::make_shared<int>(0);
    int refreshes = 0;
    int exits = 0;
    auto token = center.addObserver(owner, "refreshPhoto", [&](const Notification&) { ++refreshes; });
    center.addObserver(owner, "threadExit", [&](const Notification&) { ++exits; });
    center.post("refreshPhoto");
    center.post("showSet");
    // Removing by token stops only the refreshPhoto observer. Removing by owner pointer then drops
    // the rest, so each counter ends at 1.
    center.removeObserver(token);
    center.post("refreshPhoto");
    center.post("threadExit");
    center.removeObserver(owner.get());
    center.post("threadExit");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(exits, 1);
}

TEST(NotificationCenterTest, AnObserverRemovedByAnEarlierOneIsNotCalled) {
    NotificationCenter center;
    auto owner = std::make_shared<int>(0);
    int secondCalls = 0;
    NotificationCenter::Token second = 0;
    center.addObserver(owner, "poptoroot", [&](const Notification&) { center.removeObserver(second); });
    // second is assigned after it is registered, but the first observer reads it by reference when
    // the post runs. The test relies on observers of one name running in the order they were
    // added.
    second = center.addObserver(owner, "poptoroot", [&](const Notification&) { ++secondCalls; });
    center.post("poptoroot");
    EXPECT_EQ(secondCalls, 0);
}

} // namespace
} // namespace core
