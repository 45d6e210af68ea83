/*
 * Checks the shared reply convention through a probe screen. The probe sends a GetAddress request,
 * either through AddressLookup or with another tag, and records which handler the convention
 * calls. A table of result texts, set on the simulated service before each send, covers malformed
 * replies, a Code as a number or as text, a missing Code, Code 0 with and without a lookup-failure
 * handler, and a Message that is or is not a localisation key. Each row checks the toast, its
 * duration and offset, and whether the stack returns to sign-in. Further tests cover quiet
 * refusals, a stack with no sign-in beneath, and how the lookup writes its parameters.
 */
#include "account/LoginViewController.h"
#include "location/AddressLookup.h"
#include "platform/core/Localization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "shell/tests/ScreenTest.h"

#include <optional>

namespace {

// GetAddress sent with this tag is not the lookup, so Code 0 on it cannot reach a lookup-failure
// handler.
constexpr std::int64_t kOtherTag = 7;

// A screen that sends one request and answers it by the convention, noting which branch ran.
class ReplyProbeViewController : public ui::ViewController, public WebServiceProtocol {
public:
    // handlesLookupFailure decides whether a lookup-failure handler is passed to the convention.
    // refusals chooses toasted or quiet refusals.
    explicit ReplyProbeViewController(bool handlesLookupFailure, Refusals refusals = Refusals::Toasted)
        : handlesLookupFailure_(handlesLookupFailure), refusals_(refusals) {}

    // Both senders send GetAddress with the same coordinates; only the route, and so the tag,
    // differs.
    void sendLookup() { AddressLookup::send(asDelegate(), std::string("22.5"), std::string("114.0")); }
    void sendOther() { ServiceActions::getAddress("22.5", "114.0").send(asDelegate(), kOtherTag); }

    // The lookup-failure handler is left empty unless requested. In the table, Code 0 on the
    // lookup then takes the sign-in path instead. The convention's return value is kept in
    // replied.
    void WebServiceGetCompleted(WebService& request) override {
        ++completed;
        ServiceReplyHandler lookupFailure;
        if (handlesLookupFailure_)
            lookupFailure = [this](const ServiceReply&) { ++lookupFailures; };
        replied.push_back(serviceReplyConvention(
            request, *this, [this](const ServiceReply& reply) { successCodes.push_back(reply.code); },
            lookupFailure, refusals_));
    }

    // The tests wait on completed to know that a reply has been handled.
    int completed = 0;
    std::vector<bool> replied;
    int lookupFailures = 0;
    std::vector<long long> successCodes;

private:
    // shared_from_this needs the probe to be owned by a shared_ptr, and every test makes it with
    // make_shared.
    std::shared_ptr<WebServiceProtocol> asDelegate() {
        return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
    }
    bool handlesLookupFailure_;
    Refusals refusals_;
};

struct ConventionCase {
    const char* name;
    std::string resultText;
    // When true the row uses sendLookup, otherwise sendOther.
    bool lookupTag;
    bool handlesLookupFailure;
    // succeeds means the success handler ran once, with code 1.
    bool succeeds;
    bool lookupFails;
    std::optional<std::string> toast; // the text, before localisation by the case
    double toastSeconds;
    // backAtSignIn means a LoginViewController is on top after the reply, not the probe.
    bool backAtSignIn;
};

class ServiceReplyConventionTest : public ScreenTest {};

TEST_F(ServiceReplyConventionTest, EachReplyTakesItsBranchThroughAScreen) {
    // The keys are localised before the table, so toasts compare against translated text. "Plain
    // words" is no key and is shown as it stands.
    const std::string localizedKey = core::localized("Temporarily_no_data");
    const std::string signInText = core::localized("abnormal_login");
    // Traced in the table: "1" as text succeeds. Code 0 on the lookup with a handler only counts a
    // lookup failure. Unhandled or on another tag, Code 0 toasts the sign-in text for 3 s and
    // returns to sign-in, as a missing Code does. Empty, non-JSON and array replies do nothing,
    // and refusals toast for 2 s.
    const std::vector<ConventionCase> cases = {
        {"empty result", "", false, true, false, false, std::nullopt, 0, false},
        {"not JSON", "Code=1", false, true, false, false, std::nullopt, 0, false},
        {"an array", R"([{"Code":1}])", false, true, false, false, std::nullopt, 0, false},
        {"Code 1 as text", R"({"Code":"1"})", false, true, true, false, std::nullopt, 0, false},
        {"Code 1 on the lookup", R"({"Code":1,"Province":"P"})", true, true, true, false, std::nullopt, 0,
         false},
        {"no Code", R"({"Message":"Temporarily_no_data"})", false, true, false, false, signInText, 3.0, true},
        {"Code 0 on the lookup, handled", R"({"Code":0})", true, true, false, true, std::nullopt, 0, false},
        {"Code 0 on the lookup, not handled", R"({"Code":"0"})", true, false, false, false, signInText, 3.0,
         true},
        {"Code 0 on another tag", R"({"Code":0})", false, true, false, false, signInText, 3.0, true},
        {"a Message that is a key", R"({"Code":2,"Message":"Temporarily_no_data"})", false, true, false,
         false, localizedKey, 2.0, false},
        {"a Message that is no key", R"({"Code":"3x","Message":"Plain words"})", true, true, false, false,
         std::string("Plain words"), 2.0, false},
    };
    for (const ConventionCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Every row starts from a sign-in screen with the probe pushed onto it, so "back at
        // sign-in" means the stack unwound to it.
        showSignIn();
        auto probe = std::make_shared<ReplyProbeViewController>(row.handlesLookupFailure);
        navigation->pushViewController(probe, false);
        harness.settle();
        // Earlier toasts are cleared, so only this reply's toast is counted.
        ui::kit::Toast::clearShown();
        service.setResultText("GetAddress", row.resultText);

        row.lookupTag ? probe->sendLookup() : probe->sendOther();
        ASSERT_TRUE(waitFor([&] { return probe->completed == 1; }));
        harness.settle();

        EXPECT_EQ(probe->successCodes, row.succeeds ? std::vector<long long>{1} : std::vector<long long>{});
        EXPECT_EQ(probe->lookupFailures, row.lookupFails ? 1 : 0);
        const auto& shown = ui::kit::Toast::shown();
        if (row.toast) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, *row.toast);
            EXPECT_EQ(shown[0].duration, row.toastSeconds);
            EXPECT_EQ(shown[0].bottomOffset, 50);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        const auto top = navigation->topViewController();
        if (row.backAtSignIn)
            EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(top), nullptr);
        else
            EXPECT_EQ(top, probe);
        // Advancing five seconds outlasts the longest expected toast (3 s) before the next row.
        harness.advance(5);
    }
}

TEST_F(ServiceReplyConventionTest, QuietRefusalsShowNothingButAnEndedSignInStillReturnsToIt) {
    struct QuietCase {
        const char* name;
        std::string resultText;
        bool replied;
        bool backAtSignIn;
    };
    // With quiet refusals, replied is false only for the non-JSON and array replies. Code 0 still
    // toasts and returns to sign-in.
    const std::vector<QuietCase> cases = {
        {"not JSON", "Code=1", false, false},
        {"an array", R"([{"Code":2}])", false, false},
        {"a refusal", R"({"Code":2,"Message":"Temporarily_no_data"})", true, false},
        {"a success", R"({"Code":1})", true, false},
        {"an ended sign-in", R"({"Code":0})", true, true},
    };
    for (const QuietCase& row : cases) {
        SCOPED_TRACE(row.name);
        showSignIn();
        auto probe = std::make_shared<ReplyProbeViewController>(false, Refusals::Quiet);
        navigation->pushViewController(probe, false);
        harness.settle();
        ui::kit::Toast::clearShown();
        service.setResultText("GetAddress", row.resultText);

        probe->sendOther();
        ASSERT_TRUE(waitFor([&] { return probe->completed == 1; }));
        harness.settle();

        EXPECT_EQ(probe->replied, std::vector<bool>{row.replied});
        if (row.backAtSignIn) {
            EXPECT_EQ(harness.lastToast(), core::localized("abnormal_login"));
            EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController()),
                      nullptr);
        } else {
            EXPECT_TRUE(ui::kit::Toast::shown().empty());
            EXPECT_EQ(navigation->topViewController(), probe);
        }
        harness.advance(5);
    }
}

TEST_F(ServiceReplyConventionTest, CodeZeroOutsideAStackWithASignInOnlyShowsTheToast) {
    auto probe = std::make_shared<ReplyProbeViewController>(false);
    // Here the probe is shown in its own stack with no sign-in beneath, so Code 0 shows the toast
    // and the probe stays on top.
    navigation = harness.showInNavigation(probe);
    service.setResultText("GetAddress", R"({"Code":0})");
    probe->sendOther();
    ASSERT_TRUE(waitFor([&] { return probe->completed == 1; }));
    harness.settle();

    EXPECT_EQ(harness.lastToast(), core::localized("abnormal_login"));
    EXPECT_EQ(navigation->topViewController(), probe);
}

TEST_F(ServiceReplyConventionTest, TheLookupSendsItsFourParametersInOrder) {
    auto probe = std::make_shared<ReplyProbeViewController>(true);
    navigation = harness.showInNavigation(probe);
    defaults().set("LoginId", "L-1");
    // Both sends run inside the wait, which returns once two requests are recorded.
    ASSERT_TRUE(waitForRequests(2, [&] {
        AddressLookup::send(std::dynamic_pointer_cast<WebServiceProtocol>(probe), std::string("22.54321"),
                            std::string("114.1"));
        // Numbers are formatted, not sent as given: -114.0123456 rounds to six decimals as
        // -114.012346.
        AddressLookup::send(std::dynamic_pointer_cast<WebServiceProtocol>(probe), 22.5, -114.0123456);
    }));
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::vector<std::string> keys = {"loginId", "mapType", "lat", "lng"};
    for (const auto& request : requests) {
        EXPECT_EQ(request.action, "GetAddress");
        EXPECT_EQ(request.keys(), keys);
        EXPECT_EQ(request.value("loginId"), "L-1");
        EXPECT_EQ(request.value("mapType"), "1");
    }
    EXPECT_EQ(requests[0].value("lat"), "22.54321"); // a text is sent unchanged
    EXPECT_EQ(requests[0].value("lng"), "114.1");
    EXPECT_EQ(requests[1].value("lat"), "22.500000"); // a number as "%lf"
    EXPECT_EQ(requests[1].value("lng"), "-114.012346");
    // Waiting for both replies keeps none of them arriving after the test ends.
    ASSERT_TRUE(waitFor([&] { return probe->completed == 2; }));
}

TEST(AddressLookupText, NumbersAreWrittenAsPrintfWritesThem) {
    struct Row {
        double degrees;
        const char* text;
    };
    // -0.0000004 keeps its minus sign as "-0.000000", and 1e20 is written out in full, which the
    // 512-byte buffer holds.
    for (const Row& row : {Row{0.0, "0.000000"}, Row{-0.0000004, "-0.000000"}, Row{114.0000005, "114.000000"},
                           Row{-33.9, "-33.900000"}, Row{1e20, "100000000000000000000.000000"}}) {
        char expected[512];
        std::snprintf(expected, sizeof expected, "%lf", row.degrees);
        EXPECT_EQ(AddressLookup::coordinateText(row.degrees), expected);
        EXPECT_EQ(AddressLookup::coordinateText(row.degrees), row.text);
    }
}

} // namespace
