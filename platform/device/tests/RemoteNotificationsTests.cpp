/*
 * Checks the simulated remote notifications. Both registration paths record what was asked and
 * answer with the device token or an error. Payloads go to the delegate's fetch handler and its
 * answer is recorded, and a launch payload is held until reset. All delegate answers are posted to
 * the main loop, so nothing arrives before runPending.
 */
#include "platform/device/DeviceToken.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/tests/DeviceFixture.h"

#include <gtest/gtest.h>

namespace device {
namespace {

using Kind = RemoteNotifications::Registration::Kind;

// Badge, sound and alert together; the registrations below record this combination as 7.
constexpr unsigned kBadgeSoundAlert =
    userNotificationTypeBadge | userNotificationTypeSound | userNotificationTypeAlert;

struct RecordingDelegate : RemoteNotificationsDelegate {
    std::vector<std::string> events;
    std::vector<std::string> tokens;
    std::vector<nlohmann::json> payloads;
    // Left empty, the fetch handler never calls its completion, so nothing gets recorded.
    std::optional<BackgroundFetchResult> answer = BackgroundFetchResult::noData;

    void applicationDidRegisterUserNotificationSettings(const UserNotificationSettings& settings) override {
        events.push_back("settings " + std::to_string(settings.types));
    }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) override {
        events.push_back("token");
        tokens.push_back(token);
    }
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string&) override {
        events.push_back("failed");
    }
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        const nlohmann::json& payload, FetchCompletionHandler completion) override {
        payloads.push_back(payload);
        if (answer)
            completion(*answer);
    }
};

class RemoteNotificationsTest : public testing::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        notifications.setDelegate(delegate);
    }

    RemoteNotifications& notifications = RemoteNotifications::shared();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(RemoteNotificationsTest, TheNewerPathRegistersSettingsThenForRemoteNotifications) {
    notifications.registerUserNotificationSettings({kBadgeSoundAlert, {}});
    notifications.registerForRemoteNotifications();
    EXPECT_TRUE(delegate->events.empty()) << "answers come on the main loop";
    runPending();

    const std::vector<RemoteNotifications::Registration> expected{{Kind::userNotificationSettings, 7},
                                                                  {Kind::remoteNotifications, 7}};
    EXPECT_EQ(notifications.registrations(), expected);
    EXPECT_EQ(notifications.currentUserNotificationSettings(), (UserNotificationSettings{7, {}}));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"settings 7", "token"}));
    ASSERT_EQ(delegate->tokens.size(), 1u);
    // The token handed over is the raw bytes of the stored device token; its text has 71
    // characters, as 32 bytes do in grouped hex.
    EXPECT_EQ(delegate->tokens[0], DeviceToken::current());
    EXPECT_EQ(DeviceToken::text(delegate->tokens[0]).size(), 71u);
}

TEST_F(RemoteNotificationsTest, TheOlderPathRegistersTypesDirectlyAndEveryRegistrationGivesTheSameToken) {
    notifications.registerForRemoteNotificationTypes(kBadgeSoundAlert);
    runPending();
    notifications.registerForRemoteNotificationTypes(kBadgeSoundAlert);
    runPending();
    const std::vector<RemoteNotifications::Registration> expected{{Kind::remoteNotificationTypes, 7},
                                                                  {Kind::remoteNotificationTypes, 7}};
    EXPECT_EQ(notifications.registrations(), expected);
    // The older path stores no user notification settings.
    EXPECT_FALSE(notifications.currentUserNotificationSettings().has_value());
    ASSERT_EQ(delegate->tokens.size(), 2u);
    // Registering twice yields the same stored token, not a new one each time.
    EXPECT_EQ(delegate->tokens[0], delegate->tokens[1]);
}

TEST_F(RemoteNotificationsTest, AFailedRegistrationReportsAnErrorAndNoToken) {
    notifications.setRegistrationFails(true);
    notifications.registerForRemoteNotificationTypes(kBadgeSoundAlert);
    runPending();
    // A failing registration gives only the failure event: no token and no settings.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed"});
}

TEST_F(RemoteNotificationsTest, APayloadReachesTheHandlerAndItsAnswerIsRecorded) {
    const nlohmann::json payload = {{"aps", {{"alert", "hello"}, {"badge", 3}}},
                                    {"Content", {"9", "17", ""}}};
    notifications.deliver(payload);
    // Delivery is posted, not made inside deliver().
    EXPECT_TRUE(delegate->payloads.empty());
    runPending();
    ASSERT_EQ(delegate->payloads.size(), 1u);
    EXPECT_EQ(delegate->payloads[0], payload);
    EXPECT_EQ(notifications.fetchResults(),
              std::vector<BackgroundFetchResult>{BackgroundFetchResult::noData});
    // The recorded noData result has the numeric value 1.
    EXPECT_EQ(static_cast<int>(notifications.fetchResults()[0]), 1);

    delegate->answer.reset(); // a handler that never answers leaves nothing recorded
    notifications.deliver(payload);
    runPending();
    EXPECT_EQ(delegate->payloads.size(), 2u);
    // The second delivery still reached the handler, but without an answer the results keep only
    // the first entry.
    EXPECT_EQ(notifications.fetchResults().size(), 1u);
}

TEST_F(RemoteNotificationsTest, WithoutADelegateAPayloadIsDropped) {
    notifications.deliver({{"aps", {{"alert", "first"}}}});
    delegate.reset();
    runPending();
    // The payload was posted while a delegate existed. It is still dropped because the delegate is
    // gone when the loop runs, so the notifications object did not keep it alive.
    EXPECT_TRUE(notifications.fetchResults().empty());
}

TEST_F(RemoteNotificationsTest, TheLaunchPayloadIsKeptForTheApplication) {
    EXPECT_FALSE(notifications.launchRemoteNotification().has_value());
    const nlohmann::json payload = {{"aps", {{"alert", "bound"}}}, {"Content", {"4", "17", ""}}};
    notifications.setLaunchRemoteNotification(payload);
    EXPECT_EQ(notifications.launchRemoteNotification(), payload);
    // reset clears the launch payload.
    notifications.reset();
    EXPECT_FALSE(notifications.launchRemoteNotification().has_value());
}

} // namespace
} // namespace device
