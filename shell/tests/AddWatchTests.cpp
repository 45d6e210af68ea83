/*
 * Tests binding a further watch from the left menu against the simulated service. SetUp signs in
 * as the demo account and keeps the container, and openScanner pushes the scanner from it. Each
 * test scans a text and waits for the reply's toast. It then checks the request sent, the toasts,
 * the saved settings and the navigation stack. A refused check returns to the container, a watch
 * with an administrator opens the relation screen over the scanner, and a new watch asks for a
 * name before "LinkDevice".
 */
#include "platform/core/Localization.h"
#include "platform/net/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/QRCodeViewController.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/ScreenTest.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace {

using nlohmann::json;

// The demo's watches and one that nobody has bound yet.
constexpr const char* kUnboundWatch = "860000000000009";
constexpr const char* kOthersWatch = "860000000000003"; // Grandma administers it
constexpr const char* kOwnWatch = "860000000000001";
constexpr const char* kUnknownWatch = "860099";

// Binding a further watch from the left menu: the container's scanner, "LinkDeviceCheck", then the
// relation screen or the name prompt and "LinkDevice", against the simulated service.
class AddWatchTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The fixture's device has an empty BabyName and UserId, so it stands for the watch nobody
        // has bound. A fatal failure here ends SetUp, and the test body does not run.
        ASSERT_TRUE(service.loadFixture(json::parse(R"({"devices": [{"DeviceID": "2009",
            "BindNumber": "860000000000009", "BabyName": "", "UserId": ""}]})")));
        defaults().set("currentLanguage_phone", "1");
        showSignIn();
        signInAsDemo();
        // The cast gives null if the sign-in did not end on the container, and the assertion stops
        // the set-up there.
        container = std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController());
        ASSERT_NE(container, nullptr);
    }

    std::shared_ptr<QRCodeViewController> openScanner() {
        container->showAddView();
        harness.settle();
        // Returns null when something other than the scanner is on top, so callers assert on it.
        return std::dynamic_pointer_cast<QRCodeViewController>(navigation->topViewController());
    }

    // Scans the text and waits until the reply has been shown (every reply ends with a toast).
    void scanAndWaitForTheReply(QRCodeViewController& scanner, const std::string& text) {
        // The count is taken before the scan so the wait looks for growth, not for a fixed count.
        // The settle afterwards lets the navigation that follows the toast finish.
        const std::size_t shown = harness.toasts().size();
        scan(scanner, text);
        ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > shown; }));
        harness.settle();
    }

    std::vector<std::string> toastsSince(std::size_t first) const {
        const auto all = harness.toasts();
        // first must not exceed the count. For example, with 2 toasts before and 2 added, it
        // returns the last 2.
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
    }

    std::shared_ptr<SideslipViewController> container;
};

TEST_F(AddWatchTest, ARefusedCheckPopsTheScannerWithItsOwnTextThenTheMessage) {
    const struct {
        const char* scanned;
        const char* ownText;
        const char* message;
    } cases[] = {
        {kUnknownWatch, "device_no_exist", "device_no_exist"},
        {kOwnWatch, "equipment_has_been_associated", "equipment_has_been_associated"},
    };
    // Both cases share one fixture, so each one records its own starting toast count.
    for (const auto& [scanned, ownText, message] : cases) {
        const auto scanner = openScanner();
        ASSERT_NE(scanner, nullptr);
        const std::size_t first = harness.toasts().size();
        // The request must carry only the number after the '?', not the prefix.
        scanAndWaitForTheReply(*scanner, std::string("http://watch.example/bind?") + scanned);
        const auto check = lastRequest("LinkDeviceCheck");
        ASSERT_TRUE(check);
        EXPECT_EQ(check->parameters.back(), (std::pair<std::string, std::string>{"bindNumber", scanned}));
        // The scanner's own text comes first, then the reply's message. Here both use the same
        // key, so the same string shows twice.
        EXPECT_EQ(toastsSince(first),
                  (std::vector<std::string>{core::localized(ownText), core::localized(message)}))
            << scanned;
        EXPECT_EQ(navigation->topViewController(), container) << scanned;
    }
}

TEST_F(AddWatchTest, AWatchWithAnAdministratorLeadsToTheRelationScreenAboveTheScanner) {
    const auto scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    scanAndWaitForTheReply(*scanner, kOthersWatch);
    EXPECT_EQ(defaults().integer("editWatch"), 1);
    EXPECT_EQ(harness.lastToast(), core::localized("device_can_be_bound"));
    ASSERT_NE(std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController()),
              nullptr);
    // Unlike a refused check, the scanner is not popped: it stays just below the relation screen.
    const auto stack = navigation->viewControllers();
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[stack.size() - 2], scanner);
}

TEST_F(AddWatchTest, ANewWatchIsNamedBoundAndTheScannerClosed) {
    const auto scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    scanAndWaitForTheReply(*scanner, kUnboundWatch);
    EXPECT_EQ(defaults().string("bindNumber"), kUnboundWatch);
    EXPECT_EQ(harness.lastToast(), core::localized("device_needs_name"));
    ui::AlertView& prompt = harness.requireAlert();
    EXPECT_EQ(prompt.message(), core::localized("input_name"));
    ASSERT_NE(prompt.textFieldAtIndex(0), nullptr);
    harness.type(*prompt.textFieldAtIndex(0), "Ada");

    // The count is taken before OK so the wait sees the toast of the "LinkDevice" reply.
    const std::size_t shown = harness.toasts().size();
    harness.answerAlert(core::localized("OK"));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > shown; }));
    const auto link = lastRequest("LinkDevice");
    ASSERT_TRUE(link);
    // The parameter order is fixed: name at index 1 and bindNumber at index 2.
    ASSERT_EQ(link->parameters.size(), 5u);
    EXPECT_EQ(link->parameters[1], (std::pair<std::string, std::string>{"name", "Ada"}));
    EXPECT_EQ(link->parameters[2], (std::pair<std::string, std::string>{"bindNumber", kUnboundWatch}));
    harness.settle();
    EXPECT_EQ(harness.lastToast(), core::localized("bind_success"));
    EXPECT_EQ(navigation->topViewController(), container);
    // Account 1001 now has the demo's two watches followed by the fixture's 2009.
    EXPECT_EQ(watchesBoundTo("1001"), (std::vector<std::string>{"2001", "2002", "2009"}));
}

} // namespace
