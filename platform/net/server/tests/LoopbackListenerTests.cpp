#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/net/server/LoopbackListener.h"
#include "platform/net/tests/LoopbackClient.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Lowers the process's descriptor limit to the descriptors open now, so that the next one cannot
// be had; restores it when the scope ends.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit saved_{};
};

TEST(LoopbackListener, BacksOffAtTheDescriptorLimitAndAcceptsOnceDescriptorsAreFree) {
#ifdef QUORVANE_SANITIZE_UNDEFINED
    GTEST_SKIP() << "the undefined-behaviour sanitizer needs free descriptors for its own checks";
#endif
    core::ManualClockScope clock;
    std::vector<int> accepted;
    net::LoopbackListener listener([&accepted](int fd) { accepted.push_back(fd); });
    ASSERT_TRUE(listener.listen(0, 8));

    const int client = net::testing::connectTo(listener.port());
    ASSERT_GE(client, 0);
    {
        NoFreeDescriptors limit;
        core::RunLoop::current().runPending(); // the waiting connection cannot be accepted
        EXPECT_TRUE(accepted.empty());
        EXPECT_TRUE(listener.isBackingOff()); // not watched, so the loop is not woken for it again
        clock.advance(net::LoopbackListener::kBackOff);
        EXPECT_TRUE(accepted.empty());
        EXPECT_TRUE(listener.isBackingOff()); // tried again, still none to be had
    }
    clock.advance(net::LoopbackListener::kBackOff);
    EXPECT_EQ(accepted.size(), 1u);
    EXPECT_FALSE(listener.isBackingOff());

    for (const int fd : accepted)
        ::close(fd);
    ::close(client);
}

} // namespace
