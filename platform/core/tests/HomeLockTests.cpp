#include "platform/core/HomeLock.h"

#include "platform/core/tests/TemporaryHome.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace core {
namespace {

// A second holder is another process in use; flock conflicts between two opens of the file in one
// process just as between two processes.
class HomeLockTest : public testing::TemporaryHome {};

TEST_F(HomeLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    std::optional<HomeLock> first(std::in_place, home());
    EXPECT_EQ(first->outcome(), HomeLock::Outcome::Held);
    struct stat status {};
    ASSERT_EQ(::stat(HomeLock::fileIn(home()).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    {
        const HomeLock second(home());
        EXPECT_EQ(second.outcome(), HomeLock::Outcome::TakenByOther);
    }
    EXPECT_EQ(HomeLock(home() / "another home").outcome(), HomeLock::Outcome::Held);
    first.reset();
    EXPECT_EQ(HomeLock(home()).outcome(), HomeLock::Outcome::Held);
}

TEST_F(HomeLockTest, AHomeWhereNoLockCanBeMadeSaysWhy) {
    const HomeLock lock("/proc/no-home-here");
    EXPECT_EQ(lock.outcome(), HomeLock::Outcome::Unavailable);
    EXPECT_FALSE(lock.reason().empty());
}

} // namespace
} // namespace core
