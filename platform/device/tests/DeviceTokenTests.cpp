/*
 * Checks how device tokens are turned into text and how the token itself is made once, kept in a
 * mode-0600 file under the library directory and read back unchanged. It also checks that a file
 * holding something unusable is replaced by a new private token. The fixture gives each test a
 * fresh home, so every TEST_F starts without a token file.
 */
#include "platform/core/Paths.h"
#include "platform/device/DeviceToken.h"
#include "platform/device/tests/DeviceFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace device {
namespace {

// Thirty-two bytes 7, 15, 23 … 255 give 64 hex digits, grouped by eight with seven spaces between
// the groups: 64 + 7 = 71 characters.
TEST(DeviceTokenTextTest, BytesBecomeLowercaseHexInGroupsOfEightDigits) {
    std::string token;
    for (int i = 0; i < 32; ++i)
        token += static_cast<char>(i * 8 + 7);
    const std::string text = DeviceToken::text(token);
    EXPECT_EQ(text.size(), 71u);
    EXPECT_EQ(text, "070f171f 272f373f 474f575f 676f777f 878f979f a7afb7bf c7cfd7df e7eff7ff");

    EXPECT_EQ(DeviceToken::text(""), "");
    // The length is given so the leading zero byte stays in the string instead of ending it.
    EXPECT_EQ(DeviceToken::text(std::string("\x00\xAB\x01\x02", 4)), "00ab0102");
    // A last group shorter than eight digits is kept as it is.
    EXPECT_EQ(DeviceToken::text("\x01\x02\x03\x04\x05"), "01020304 05");
}

class DeviceTokenTest : public testing::DeviceFixture {};

TEST_F(DeviceTokenTest, ATokenIsMadeOnceKeptPrivatelyAndReadBackUnchanged) {
    const auto first = DeviceToken::current();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), DeviceToken::size);
    EXPECT_EQ(DeviceToken::current(), first);

    struct stat status {};
    ASSERT_EQ(::stat(DeviceToken::file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(DeviceToken::file().parent_path(), core::Paths::library());

    // Another installation gets a token of its own.
    core::Paths::setHome(home() / "other");
    const auto second = DeviceToken::current();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*second, *first);
}

TEST_F(DeviceTokenTest, AnUnusableFileIsReplacedByANewPrivateToken) {
    for (const std::string& damaged : std::vector<std::string>{"", "zz", "0102", std::string(64, 'g')}) {
        ASSERT_TRUE(core::writeFileAtomically(DeviceToken::file(), damaged));
        ::chmod(DeviceToken::file().c_str(), 0644);
        const auto token = DeviceToken::current();
        ASSERT_TRUE(token.has_value()) << damaged;
        EXPECT_EQ(token->size(), DeviceToken::size);
        // A second read giving the same token shows the replacement was stored, not made anew on
        // each call.
        EXPECT_EQ(DeviceToken::current(), token) << "kept after the repair";
        struct stat status {};
        ASSERT_EQ(::stat(DeviceToken::file().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

} // namespace
} // namespace device
