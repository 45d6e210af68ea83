/*
 * Exercises a named secret store whose items are set, read, replaced and removed by name. The
 * items are kept in a mode-0600 file of their own under the library directory and never appear in
 * plain view or in user settings. A file that cannot be read is moved aside before a new one is
 * written.
 */
#include "platform/core/Paths.h"
#include "platform/core/UserSettings.h"
#include "platform/device/Keychain.h"
#include "platform/device/tests/DeviceFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace device {
namespace {

class KeychainTest : public testing::DeviceFixture {
protected:
    // Gives 0 when the file does not exist, so a missing file never passes as 0600.
    static unsigned fileMode() {
        struct stat status {};
        return ::stat(Keychain::file().c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
    }
};

TEST_F(KeychainTest, ItemsAreSetReadReplacedAndRemovedByName) {
    EXPECT_FALSE(Keychain::get("QVpassword").has_value());
    ASSERT_TRUE(Keychain::set("QVpassword", "s3cret"));
    // The length is given because the value starts with a zero byte; it also holds a newline and a
    // quote, which must come back unchanged.
    ASSERT_TRUE(Keychain::set("other", std::string("\x00\xff\n\"", 4)));
    EXPECT_EQ(Keychain::get("QVpassword"), "s3cret");
    EXPECT_EQ(Keychain::get("other"), std::string("\x00\xff\n\"", 4));

    ASSERT_TRUE(Keychain::set("QVpassword", ""));
    EXPECT_EQ(Keychain::get("QVpassword"), "") << "an empty value stays apart from none";
    ASSERT_TRUE(Keychain::remove("QVpassword"));
    EXPECT_FALSE(Keychain::get("QVpassword").has_value());
    // Removing a name that is already gone still reports success.
    EXPECT_TRUE(Keychain::remove("QVpassword"));
    EXPECT_TRUE(Keychain::get("other").has_value());

    // An empty name and a name containing a newline are both refused.
    EXPECT_FALSE(Keychain::set("", "x"));
    EXPECT_FALSE(Keychain::set("bad\nname", "x"));
}

TEST_F(KeychainTest, SecretsLiveOnlyInAPrivateFileOfTheirOwn) {
    ASSERT_TRUE(Keychain::set("QVpassword", "tell-no-one"));
    EXPECT_EQ(Keychain::file().parent_path(), core::Paths::library());
    EXPECT_EQ(fileMode(), 0600u);

    const auto stored = core::readFile(Keychain::file());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->find("tell-no-one"), std::string::npos) << "not readable at a glance";
    EXPECT_FALSE(core::UserSettings::shared().contains("QVpassword"));
    const auto settings = core::readFile(core::UserSettings::shared().file());
    // A settings file that was never written counts as free of the secret.
    EXPECT_TRUE(!settings || settings->find("tell-no-one") == std::string::npos);

    // A file someone opened up is private again after the next write.
    ::chmod(Keychain::file().c_str(), 0644);
    ASSERT_TRUE(Keychain::set("QVpassword", "changed"));
    EXPECT_EQ(fileMode(), 0600u);
}

TEST_F(KeychainTest, AnUnreadableFileIsSetAsideNotOverwritten) {
    ASSERT_TRUE(core::writeFileAtomically(Keychain::file(), "{ damaged"));
    // The damaged file reads as holding no items, and the set that follows still succeeds.
    EXPECT_FALSE(Keychain::get("QVpassword").has_value());
    ASSERT_TRUE(Keychain::set("QVpassword", "new"));
    EXPECT_EQ(Keychain::get("QVpassword"), "new");
    auto asideFile = Keychain::file();
    asideFile += ".unreadable";
    EXPECT_EQ(core::readFile(asideFile), "{ damaged");
}

} // namespace
} // namespace device
