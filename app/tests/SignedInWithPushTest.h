#pragma once

#include "shell/tests/ScreenTest.h"

#include <memory>

class AppDelegate;
namespace device {
class PushChannel;
}

// The application launched through its delegate and signed in as the demo account, its push
// channel connected to the simulated service and known there by the token the sign-in sent.
class SignedInWithPushTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<device::PushChannel> channel;
};
