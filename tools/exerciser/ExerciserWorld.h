#pragma once

#include "platform/ui/testing/Harness.h"
#include "simulator/SimulatedService.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>

class AppDelegate;
namespace device {
class PushChannel;
}
namespace ui {
class NavigationController;
}

namespace exerciser {

// The application as a run of the exerciser uses it: launched into a harness's window (a fresh home,
// virtual time), its service the simulated one in this process with the demo accounts, its push
// channel connected, signed in as the demo parent. Main thread only; one at a time.
class ExerciserWorld {
public:
    static constexpr const char* kAccount = "13800000001";
    static constexpr const char* kLoginId = "1001";
    static constexpr const char* kPassword = "123456";

    ExerciserWorld();
    ~ExerciserWorld();
    ExerciserWorld(const ExerciserWorld&) = delete;
    ExerciserWorld& operator=(const ExerciserWorld&) = delete;

    // Launches and signs in; answers false, with the reason in problem(), when the home screen is
    // not reached.
    bool start();
    const std::string& problem() const { return problem_; }

    ui::testing::Harness& person() { return harness_; }
    simulator::SimulatedService& service() { return service_; }
    const std::shared_ptr<ui::NavigationController>& navigation() const;

    // Runs the main loop until every connection started has ended and what their replies started
    // has ended too, within a few seconds of real time; answers whether it got there.
    bool awaitReplies();
    // After an event the service raised: its push delivered to the application and handled.
    void awaitPush(std::size_t pushesBefore);
    // Types the demo account into the sign-in screen (when it is on top) and signs in.
    bool signInFromSignInScreen();
    // How often a wait above ran out of its bound: replies that never came, pushes not handled.
    int repliesWaitedOut() const { return repliesWaitedOut_; }
    int pushesWaitedOut() const { return pushesWaitedOut_; }
    // The current watch's bind number as the screens share it.
    std::string currentBindNumber() const;
    // The ids and bind numbers of the watches the service binds to the account now.
    std::set<std::string> heldDeviceIds();
    std::set<std::string> heldBindNumbers();

private:
    ui::testing::Harness harness_;
    simulator::SimulatedService service_;
    std::shared_ptr<AppDelegate> app_;
    std::shared_ptr<device::PushChannel> channel_;
    std::string problem_;
    int repliesWaitedOut_ = 0;
    int pushesWaitedOut_ = 0;
};

} // namespace exerciser
