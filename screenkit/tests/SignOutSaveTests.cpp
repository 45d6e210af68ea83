#include "screenkit/SessionEnd.h"

#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/core/tests/SettingsOnDisk.h"
#include "platform/core/tests/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

using SignOutSaveTest = core::testing::TemporaryHome;

// Within a turn the settings would reach the disk only at its end; a sign-out cannot wait for it,
// since a kill before then would start the next run signed in.
TEST_F(SignOutSaveTest, ASignOutIsOnDiskBeforeTheTurnThatMadeItGoesOn) {
    core::UserSettings& settings = core::UserSettings::shared();
    settings.set("QVloginScaleKey", "1");
    settings.synchronize();
    core::RunLoop::main().post([&] {
        settings.set("binnumber", "");
        screenkit::saveSignedOut(settings);
        const auto onDisk = core::testing::settingsOnDisk(settings.file());
        EXPECT_EQ(onDisk.value("QVloginScaleKey", ""), "0");
        EXPECT_EQ(onDisk.value("binnumber", "?"), "");
    });
    core::RunLoop::main().runPending();
}

} // namespace
