#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/net/server/LoopbackListener.h"
#include "platform/net/tests/LoopbackClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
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
    ASSERT_TRUE(listener.listen(0));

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

// Starts a connection to the loopback port without waiting for the handshake.
int startConnecting(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

// Whether each connection's handshake has completed, waiting for them at most the time given.
bool allConnected(const std::vector<int>& clients, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::vector<pollfd> waiting;
    for (const int fd : clients)
        waiting.push_back({fd, POLLOUT, 0});
    while (!waiting.empty() && std::chrono::steady_clock::now() < deadline) {
        ::poll(waiting.data(), waiting.size(), 100);
        std::erase_if(waiting, [](const pollfd& entry) { return (entry.revents & POLLOUT) != 0; });
    }
    for (const int fd : clients) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return false;
    }
    return waiting.empty();
}

TEST(LoopbackListener, ABurstOfConnectionsWaitsInTheBacklogAndOneWakeUpAcceptsThemAll) {
    // Far more than a small backlog holds, within what the system allows and the descriptors left.
    std::size_t largestBacklog = 128;
    std::ifstream("/proc/sys/net/core/somaxconn") >> largestBacklog;
    rlimit descriptors{};
    ::getrlimit(RLIMIT_NOFILE, &descriptors);
    const std::size_t burst = std::min(
        {std::size_t{1000}, largestBacklog, static_cast<std::size_t>(descriptors.rlim_cur - 100) / 2});
    ASSERT_GT(burst, 100u);

    std::vector<int> accepted;
    net::LoopbackListener listener([&accepted](int fd) { accepted.push_back(fd); });
    ASSERT_TRUE(listener.listen(0));
    std::vector<int> clients;
    for (std::size_t i = 0; i < burst; ++i)
        clients.push_back(startConnecting(listener.port()));
    EXPECT_TRUE(allConnected(clients, std::chrono::seconds(5))) << "each waits in the backlog, none refused";
    core::RunLoop::current().runPending();
    EXPECT_EQ(accepted.size(), burst);

    for (const int fd : accepted)
        ::close(fd);
    for (const int fd : clients)
        ::close(fd);
}

} // namespace
