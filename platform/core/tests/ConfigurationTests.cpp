/*
 * Tests how Configuration is built: its defaults with a temporary home, then values from a
 * configuration file overridden by environment variables, and finally an explicit replacement
 * through set. reload reads the file and the environment again, and current answers the result.
 */
#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/core/tests/TemporaryHome.h"

namespace core {
namespace {

using ConfigurationTest = testing::TemporaryHome;

TEST_F(ConfigurationTest, DefaultsPointAtTheLocalSimulator) {
    const Configuration configuration = Configuration::current();
    EXPECT_EQ(configuration.serviceEndpoint, "http://127.0.0.1:6699/Client");
    EXPECT_EQ(configuration.serviceNamespace, "tempuri.org");
    EXPECT_EQ(configuration.fileServerHost, "127.0.0.1:6700");
    EXPECT_EQ(configuration.pushChannel, "127.0.0.1:6701");
    EXPECT_TRUE(configuration.preferredLanguages.empty());
    EXPECT_EQ(configuration.latitude, 22.5471);
    EXPECT_EQ(configuration.longitude, 114.0534);
    EXPECT_EQ(configuration.appVersion, "1.0.0");
}

TEST_F(ConfigurationTest, FileThenEnvironmentAndBadLinesAreSkipped) {
    // The file mixes good keys, padded keys, a list with blanks, an unparsable number, a line
    // without '=' and an unknown key. Only the good values may take effect.
    ASSERT_TRUE(writeFileAtomically(home() / "quorvane.conf", R"(# deployment
serviceEndpoint = https://service.example:8443/Client
  serviceNamespace=ns.example
preferredLanguages = zh-Hant-TW, en ,,
latitude = 31.5
longitude = east
this line has no equals sign
colour = red
appVersion = 2.3.4
)"));
    ::setenv("QUORVANE_APP_VERSION", "3.0.1", 1);
    ::setenv("QUORVANE_LATITUDE", "not a number", 1);
    ::setenv("QUORVANE_PUSH_CHANNEL", "", 1);
    ::setenv("QUORVANE_FILE_SERVER_HOST", "127.0.0.1:9000", 1);
    Configuration::reload();

    const Configuration configuration = Configuration::current();
    EXPECT_EQ(configuration.serviceEndpoint, "https://service.example:8443/Client");
    EXPECT_EQ(configuration.serviceNamespace, "ns.example");
    // List items are trimmed, and empty ones are dropped.
    EXPECT_EQ(configuration.preferredLanguages, (std::vector<std::string>{"zh-Hant-TW", "en"}));
    EXPECT_EQ(configuration.latitude, 31.5);
    // "east" in the file is not a number, so the default longitude stays.
    EXPECT_EQ(configuration.longitude, 114.0534);
    EXPECT_EQ(configuration.appVersion, "3.0.1");
    EXPECT_EQ(configuration.pushChannel, "127.0.0.1:6701");
    EXPECT_EQ(configuration.fileServerHost, "127.0.0.1:9000");
}

TEST_F(ConfigurationTest, EnvironmentListsLanguagesAndSetReplacesTheCurrent) {
    ::setenv("QUORVANE_PREFERRED_LANGUAGES", "zh-Hans-CN,en-US", 1);
    Configuration::reload();
    EXPECT_EQ(Configuration::current().preferredLanguages, (std::vector<std::string>{"zh-Hans-CN", "en-US"}));

    Configuration replaced;
    replaced.serviceEndpoint = "http://127.0.0.1:1/Client";
    // set replaces the whole configuration, so the languages taken from the environment are gone
    // and the fresh object's empty list is current.
    Configuration::set(replaced);
    EXPECT_EQ(Configuration::current().serviceEndpoint, "http://127.0.0.1:1/Client");
    EXPECT_TRUE(Configuration::current().preferredLanguages.empty());
}

} // namespace
} // namespace core
