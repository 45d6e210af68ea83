/*
 * Prepares each test by clearing the shared notification, sound and banner state, launching the
 * delegate on the harness window, waiting for a stored push token, starting a push channel and
 * signing in; teardown stops the channel before clearing remote notifications again.
 */
#include "app/tests/SignedInWithPushTest.h"

#include "platform/core/UserSettings.h"
#include "platform/device/PushChannel.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/SystemSounds.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "shell/AppDelegate.h"

#include <algorithm>

void SignedInWithPushTest::SetUp() {
    ScreenTest::SetUp();
    device::RemoteNotifications::shared().reset();
    device::SystemSounds::shared().reset();
    ui::kit::NotificationBanner::clearShown();
    app = std::make_shared<AppDelegate>();
    app->setWindow(harness.window());
    ASSERT_TRUE(app->applicationDidFinishLaunchingWithOptions(std::nullopt));
    navigation = app->nav();
    ASSERT_TRUE(waitFor([] { return defaults().contains("pToken"); }));
    channel = device::PushChannel::create(device::RemoteNotifications::shared());
    ASSERT_TRUE(channel->start());
    signInAsDemo();
    const std::string token = defaults().string("pToken").value_or("");
    // The service may learn the token after signInAsDemo returns, so this polls until its list
    // holds the very token stored at launch.
    ASSERT_TRUE(waitFor([&] {
        const auto tokens = service.pushChannelTokens();
        return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
    }));
}

void SignedInWithPushTest::TearDown() {
    if (channel)
        channel->stop();
    device::RemoteNotifications::shared().reset();
    ScreenTest::TearDown();
}
