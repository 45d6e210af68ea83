#include "shell/tests/ScreenTest.h"

#include "account/LoginViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

void ScreenTest::SetUp() {
    ASSERT_TRUE(service.start()) << service.problem();
    service.useAsServiceEndpoint();
    DataManager::shareInstance().createDataBaseAndTable();
    DataManager::shareInstance().createPhoto();
}

void ScreenTest::TearDown() {
    // Every home screen built by the test stops polling before the harness lets time pass.
    core::NotificationCenter::shared().post("threadExit");
    harness.runPending();
    service.stop();
}

bool ScreenTest::waitFor(const std::function<bool()>& condition) {
    const bool held = core::RunLoop::main().runUntil(condition);
    harness.runPending();
    return held;
}

bool ScreenTest::waitForRequests(std::size_t count, const std::function<void()>& step) {
    const std::size_t target = service.requestCount() + count;
    step();
    return waitFor([&] { return service.requestCount() >= target; });
}

std::shared_ptr<LoginViewController> ScreenTest::showSignIn() {
    auto login = std::make_shared<LoginViewController>();
    navigation = harness.showInNavigation(login);
    return login;
}

void ScreenTest::signIn(const std::string& account, const std::string& password) {
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().front());
    harness.clear(*login->userTextfield());
    if (!account.empty())
        harness.type(*login->userTextfield(), account);
    harness.clear(*login->passwordTextField());
    if (!password.empty())
        harness.type(*login->passwordTextField(), password);
    harness.tap(*login->loginBtn());
}

void ScreenTest::signInAsDemo() {
    signIn(kDemoAccount, kDemoPassword);
    ASSERT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController()) != nullptr;
    }));
    harness.settle();
}
