/*
 * Drives watch-related service actions through the simulator, with SetUp signing in as "1001"
 * before each test. Each test sends a ServiceActions request through call() and checks fields of
 * the JSON answer. The tests cover details, settings and contacts of the bound watch "2001"
 * against the unknown "9999", positions that change from poll to poll, address lookup near a known
 * point, the find command and app version, and the language of a command's message. The last test
 * writes currentLanguage_phone before each login, since the answer follows the language in force
 * at sign-in.
 */
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class WatchActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        // Every action below runs as this account, and watch "2001" answers as bound to it.
        signIn("1001");
    }
};

TEST_F(WatchActionsTest, DetailSettingsAndContactsOfABoundWatchOnly) {
    const json detail = call(ServiceActions::getDeviceDetail(TestWatch::named(std::string("2001"))));
    EXPECT_EQ(detail["Code"], 1);
    EXPECT_EQ(detail["BabyName"], "Lily");
    // The detail answer carries no settings: they come only from getDeviceSet, whose SetInfo holds
    // twelve dash-separated flags.
    EXPECT_FALSE(detail.contains("DeviceSet"));
    const json settings = call(ServiceActions::getDeviceSet(TestWatch::named(std::string("2001"))));
    EXPECT_EQ(settings["SetInfo"], "1-1-1-1-0-0-0-0-0-0-0-1");
    EXPECT_TRUE(call(ServiceActions::getDeviceContact(TestWatch::named(std::string("2001"))))["ContactArr"]
                    .is_array());
    // A watch not bound to the account is answered with Code 2 rather than 1.
    EXPECT_EQ(call(ServiceActions::getDeviceDetail(TestWatch::named(std::string("9999"))))["Code"], 2);
}

TEST_F(WatchActionsTest, SuccessivePollsBringNewPositions) {
    // Two polls in a row: the first latitude is the fixed starting value 22.5431, and the second
    // must differ, so each poll moves the position.
    const json first = call(ServiceActions::getNotification());
    const json second = call(ServiceActions::getNotification());
    EXPECT_EQ(first["DeviceState"][0]["Latitude"], "22.5431");
    EXPECT_NE(second["DeviceState"][0]["Latitude"], first["DeviceState"][0]["Latitude"]);
    EXPECT_EQ(call(ServiceActions::refreshDeviceState(TestWatch::named(std::string("2001"))))["Code"], 1);
}

TEST_F(WatchActionsTest, AddressesComeFromTheGazetteerWithinReach) {
    // A point a hair away from the first polled position falls within reach of a gazetteer entry.
    // (0, 0) and the unparsable pair "x" and "" both answer Code 0.
    const json near = call(ServiceActions::getAddress(std::string("22.5432"), std::string("114.0580")));
    EXPECT_EQ(near["Code"], 1);
    EXPECT_EQ(near["Road"], "深南大道");
    // Run together, as the application shows them, the parts read as one address.
    EXPECT_EQ(near["Province"].get<std::string>() + near["City"].get<std::string>() +
                  near["District"].get<std::string>() + near["Road"].get<std::string>(),
              "广东省深圳市福田区深南大道");
    // Besides its own parts, the answer lists at least two nearby places.
    EXPECT_GE(near["Nearby"].size(), 2u);
    EXPECT_EQ(call(ServiceActions::getAddress(std::string("0"), std::string("0")))["Code"], 0);
    EXPECT_EQ(call(ServiceActions::getAddress(std::string("x"), std::string("")))["Code"], 0);
}

TEST_F(WatchActionsTest, FindAndVersion) {
    EXPECT_EQ(call(ServiceActions::sendDeviceCommand(TestWatch::named(std::string("2001")),
                                                     ServiceActions::DeviceCommand::Find))["Code"],
              1);
    // jsonInteger reads AppleVersion as a number, so a numeric string or an integer would both
    // compare to 10000.
    EXPECT_EQ(net::jsonInteger(call(ServiceActions::checkAppVersion()), "AppleVersion"), 10000);
}

// A carried-out command answers its text in the language the account signed in with: the photos and
// the home screen show it as it comes, the watch settings find no key in it and show it unchanged.
TEST_F(WatchActionsTest, ACarriedOutCommandAnswersItsTextInTheAccountsLanguage) {
    // Before the loop sets a language and signs in again, the answer comes from the "en" table.
    EXPECT_EQ(call(ServiceActions::sendDeviceCommand(TestWatch::named(std::string("2001")),
                                                     ServiceActions::DeviceCommand::Monitor))["Message"],
              core::localizedIn("en", "command_sent"))
        << "before any sign-in";
    for (const auto& [language, table] :
         {std::pair{"1", "en"}, std::pair{"2", "zh-Hans"}, std::pair{"3", "zh-Hant"}}) {
        // Set before login: the message follows the language the account signed in with, not the
        // one set afterwards.
        core::UserSettings::shared().set("currentLanguage_phone", language);
        ASSERT_EQ(call(ServiceActions::login(std::string("13800000001"), std::string("123456")))["Code"], 1);
        for (const auto command :
             {ServiceActions::DeviceCommand::PowerOff, ServiceActions::DeviceCommand::TakePhoto}) {
            const json answer =
                call(ServiceActions::sendDeviceCommand(TestWatch::named(std::string("2001")), command));
            EXPECT_EQ(answer["Code"], 1);
            EXPECT_EQ(answer["Message"], core::localizedIn(table, "command_sent")) << language;
        }
    }
    // Guards the loop's meaning: if the two tables matched, the zh-Hans round would pass even when
    // the language was ignored.
    EXPECT_NE(core::localizedIn("zh-Hans", "command_sent"), core::localizedIn("en", "command_sent"));
}

} // namespace
