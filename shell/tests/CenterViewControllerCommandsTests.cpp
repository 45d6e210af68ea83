// The home screen's commands as a parent uses them inside the signed-in container: find, call, the
// map type, zoom, centring on the watch or the phone, and the version check at start.
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/device/LocationProvider.h"
#include "platform/device/LocationServices.h"
#include "platform/device/UrlOpener.h"
#include "platform/gfx/Image.h"
#include "platform/map/MapView.h"
#include "platform/map/UserLocation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/testing/Harness.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/HomeScreenStore.h"
#include "shell/tests/TestCaseName.h"
#include "simulator/SimulatedService.h"
#include "simulator/SimulatorStore.h"
#include "store/DataManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using core::localized;
using shell::testing::caseName;
using Parameters = std::vector<std::pair<std::string, std::string>>;

// The bind number comes from the demo watch's optional `BindNumber`, so that value must be set.
// `SetUp` stores it under "binnumber", and the call test writes the watch's short number against
// it.
const std::string kBindNumber = *shell::testing::demoWatch().BindNumber;
// The version check is expected to save this page as the "AppleUrl" setting, and "update now" is
// expected to open it.
constexpr const char* kStorePage = "https://apps.example.com/quorvane";
// Where the demo watch last reported; the simulator's gazetteer names its road.
constexpr device::Coordinate kWatchPosition{22.5431, 114.0579};

// The tests and the screen read one settings store, so keys written here, such as "LoginId" and
// "NODeviceID", decide which requests the screen sends and with what parameters.
core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// The phone stands where the test puts it.
class FixedPosition final : public device::LocationProvider {
public:
    // `currentFix` returns a location at the stored coordinate and never returns empty, so a
    // provider swapped in by a test gives the same fix however often it is asked.
    explicit FixedPosition(device::Coordinate at) : at_(at) {}
    std::optional<device::Location> currentFix() const override { return device::Location::at(at_); }

private:
    device::Coordinate at_;
};

// The demo account signed in with its first watch stored as the watch-list import leaves it, the
// simulator as the service, the container with the home screen as its main view.
class HomeScreenCommandsTest : public ::testing::Test {
protected:
    // Order matters here. The simulator is started and made the endpoint before anything is built.
    // The URL opener and location services are reset so that `opened()` and the provider start
    // empty. "LoginId" 1001 reappears as every request's loginId. The phone number is the one the
    // call test expects to dial, and the short number starts empty.
    void SetUp() override {
        // An assertion in `SetUp` ends the test before any body runs, and it reports the
        // simulator's own problem text.
        ASSERT_TRUE(service.start()) << service.problem();
        service.useAsServiceEndpoint();
        device::UrlOpener::shared().reset();
        device::LocationServices::shared().reset();
        defaults().set("LoginId", "1001");
        defaults().set("binnumber", kBindNumber);
        watch = shell::testing::demoWatch();
        watch.PhoneNumber = "13700000001";
        watch.PhoneCornet = "";
    }

    // If `build()` ran, the screen's polling thread is told to exit, and the test waits until it
    // reports that it has stopped. Only then is the simulator stopped, so the screen stops while
    // the service still answers.
    void TearDown() override {
        if (screen) {
            screen->threadExit();
            EXPECT_TRUE(waitFor([&] { return !screen->isPolling(); }));
        }
        service.stop();
    }

    // The method copies the whole configuration, changes only the version and writes it back. It
    // has to run before `build()`, because the version check happens while the screen starts.
    void setAppVersion(const std::string& version) {
        core::Configuration configuration = core::Configuration::current();
        configuration.appVersion = version;
        core::Configuration::set(configuration);
    }

    // Stores the watch and its last position, then shows the container and waits until the home
    // screen's start-up requests have been answered.
    void build() {
        // The watch and its last position must be stored before the container exists, because the
        // home screen reads them as it starts.
        shell::testing::storeForHomeScreen(watch);

        // The start-up locate request's reply is read as a poll reply: given an unread count, it
        // shows on the icon's badge when it has come.
        service.setResultText("RefreshDeviceState", nlohmann::json{{"Code", 1}, {"New", 0}}.dump());
        // The badge is set to a non-zero value first, so that the wait below can see it fall to 0.
        // That proves the "RefreshDeviceState" reply carrying "New" 0 has been handled.
        ui::Application::shared().setApplicationIconBadgeNumber(7);
        container = SideslipViewController::makeSignedIn();
        harness.showInNavigation(container);
        screen = container->mainControl();
        // There are three signs that start-up has finished. The version check has saved
        // "AppleUrl", the address label names the road at the watch's last position, and the badge
        // is cleared.
        ASSERT_TRUE(waitFor([&] {
            return defaults().string("AppleUrl").has_value() &&
                   screen->addressLabel()->text().find("深南大道") != std::string::npos &&
                   ui::Application::shared().applicationIconBadgeNumber() == 0;
        }));
        // Once start-up replies are done, the screen is held only by the test and the container.
        // That count becomes the baseline, so a later count above it, for example 3 against 2,
        // means a request is still running.
        restingHolders = screen.use_count();
    }

    // The main loop runs until the condition holds or `runUntil` gives up. Pending harness work is
    // run in both cases, so assertions after this call see any alerts or toasts it queued. The
    // return value says only whether the condition held.
    bool waitFor(const std::function<bool()>& condition) {
        const bool held = core::RunLoop::main().runUntil(condition);
        harness.runPending();
        return held;
    }
    // A request keeps the screen alive until it has ended: once nothing but the test and the
    // container holds it, every reply has been handled.
    bool waitForReplies() {
        // A count that has fallen back to the baseline means every request issued since `build()`
        // has ended.
        return waitFor([&] { return screen.use_count() <= restingHolders; });
    }

    // The button is found by the image it shows, searching only below the home screen's view. A
    // missing image throws instead of returning null, so the failure names the image.
    ui::View& button(const std::string& image) {
        ui::View* found = harness.findImage(image, screen->view().get());
        if (!found)
            throw ui::testing::HarnessError("no button of the home screen shows " + image);
        return *found;
    }

    // Each call copies the recorded requests for one action, in the order the simulator recorded
    // them. A later call therefore also sees requests sent in between.
    std::vector<simulator::RecordedRequest> sent(const std::string& action) const {
        std::vector<simulator::RecordedRequest> matching;
        for (const auto& request : service.requests()) {
            if (request.action == action)
                matching.push_back(request);
        }
        return matching;
    }

    // The phone's own user-location annotation is filtered out, so only the watch's markers are
    // counted.
    std::vector<std::shared_ptr<map::Annotation>> watchAnnotations() const {
        std::vector<std::shared_ptr<map::Annotation>> found;
        for (const auto& annotation : screen->mapView()->annotations()) {
            if (!std::dynamic_pointer_cast<map::UserLocation>(annotation))
                found.push_back(annotation);
        }
        return found;
    }

    ui::testing::Harness harness;
    simulator::SimulatedService service;
    DeviceModel watch;
    std::shared_ptr<SideslipViewController> container;
    std::shared_ptr<CenterViewController> screen;
    // This is the screen's holder count after `build()`; it stays 0 until then.
    long restingHolders = 0;
};

// Google Test uses this overload to print a parameter. The constraint limits it to case structs
// that have a `name`, so failures show the case name rather than raw bytes.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Centres must agree within 1e-7 degrees absolute, and spans within 0.1 percent of the expected
// value. For example, an expected delta of 0.006 allows 0.005994 to 0.006006, which absorbs
// rounding in the map's own fitting.
void expectSameRegion(const map::CoordinateRegion& shown, const map::CoordinateRegion& expected) {
    EXPECT_NEAR(shown.center.latitude, expected.center.latitude, 1e-7);
    EXPECT_NEAR(shown.center.longitude, expected.center.longitude, 1e-7);
    EXPECT_NEAR(shown.span.latitudeDelta, expected.span.latitudeDelta, expected.span.latitudeDelta * 1e-3);
    EXPECT_NEAR(shown.span.longitudeDelta, expected.span.longitudeDelta, expected.span.longitudeDelta * 1e-3);
}

// Find.

using HomeScreenFindTest = HomeScreenCommandsTest;

// The find button first opens a confirmation alert. Cancel sends nothing, and only OK sends the
// find command.
TEST_F(HomeScreenFindTest, TheAlertAsksFirstAndOnlyOKSendsTheFindCommand) {
    build();
    harness.tap(button("home_find"));
    ui::AlertView& alert = harness.requireAlert();
    EXPECT_EQ(alert.tag(), 12);
    EXPECT_EQ(alert.title(), localized("prompt"));
    EXPECT_EQ(alert.message(), localized("sure_find_watch"));
    // A cancel index of -1 means the alert has no separate cancel button. "cancel" is ordinary
    // button 0 and "OK" is button 1.
    EXPECT_EQ(alert.cancelButtonIndex(), -1);
    ASSERT_EQ(alert.numberOfButtons(), 2);
    EXPECT_EQ(alert.buttonTitleAtIndex(0), localized("cancel"));
    EXPECT_EQ(alert.buttonTitleAtIndex(1), localized("OK"));

    // Answering closes the alert, so the button is tapped again to reach OK.
    harness.answerAlert(localized("cancel"));
    EXPECT_EQ(harness.alert(), nullptr);
    harness.tap(button("home_find"));
    harness.answerAlert(localized("OK"));
    ASSERT_TRUE(waitForReplies());
    // Had "cancel" sent anything, it would have come first.
    const auto commands = sent("SendDeviceCommand");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(
        commands.front().parameters,
        (Parameters{{"loginId", "1001"}, {"deviceId", "2001"}, {"commandType", "Find"}, {"Paramter", ""}}));
    EXPECT_TRUE(commands.front().problem.empty()) << commands.front().problem;
    EXPECT_TRUE(harness.toasts().empty());
    // A find that succeeds leaves the screen's polling running.
    EXPECT_TRUE(screen->isPolling());
}

// Each case pairs a simulator setup with what the find reply should cause. That is an optional
// toast text, whether polling continues, and whether "poptoroot" is posted.
struct FindReply {
    const char* name;
    std::function<void(simulator::SimulatedService&)> prepare;
    std::optional<std::string> toast; // the reply's "Message", shown through the tables
    bool stillPolling;
    bool backToSignIn;
};

class HomeScreenFindReplyTest : public HomeScreenCommandsTest,
                                public ::testing::WithParamInterface<FindReply> {};

// `prepare` runs after start-up, so it changes only the find reply and not the start-up requests.
// The observer counts "poptoroot" notifications posted while the command is handled.
TEST_P(HomeScreenFindReplyTest, TheReplyDecidesWhatFollows) {
    build();
    GetParam().prepare(service);
    int popped = 0;
    auto token = core::NotificationCenter::shared().addObserver(
        screen, "poptoroot", [&](const core::Notification&) { ++popped; });
    harness.tap(button("home_find"));
    harness.answerAlert(localized("OK"));
    ASSERT_TRUE(waitForReplies());
    ASSERT_EQ(sent("SendDeviceCommand").size(), 1u);
    // A toast must show once with the localized text, for 3 seconds and 50 points above the
    // bottom. Without one, none may show.
    if (GetParam().toast) {
        ASSERT_EQ(ui::kit::Toast::shown().size(), 1u);
        EXPECT_EQ(ui::kit::Toast::shown().back().text, localized(*GetParam().toast));
        EXPECT_DOUBLE_EQ(ui::kit::Toast::shown().back().duration, 3.0);
        EXPECT_DOUBLE_EQ(ui::kit::Toast::shown().back().bottomOffset, 50.0);
    } else {
        EXPECT_TRUE(harness.toasts().empty());
    }
    // Polling may stop only after the reply has been handled, so the test waits for the expected
    // state instead of reading it once.
    EXPECT_TRUE(waitFor([&] { return screen->isPolling() == GetParam().stillPolling; }));
    EXPECT_EQ(popped > 0, GetParam().backToSignIn);
    // The observer is removed before `popped` goes out of scope, because the callback captures it
    // by reference.
    core::NotificationCenter::shared().removeObserver(token);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HomeScreenFindReplyTest,
    ::testing::Values(FindReply{"TheWatchRings", [](simulator::SimulatedService&) {}, std::nullopt, true,
                                false},
                      FindReply{"TheSessionEndedElsewhere",
                                [](simulator::SimulatedService& service) {
                                    // The simulator no longer treats login 1001's session as
                                    // valid. The reply then shows "abnormal_login", stops polling
                                    // and posts "poptoroot".
                                    service.withStore([](simulator::SimulatorStore& store) {
                                        store.setSessionValid("1001", false);
                                    });
                                },
                                "abnormal_login", false, true},
                      FindReply{"TheServiceRefuses",
                                [](simulator::SimulatedService& service) {
                                    // The service answers with code 4 and its own message. The
                                    // expected toast is that message passed through `localized`,
                                    // and polling continues.
                                    service.setResultText("SendDeviceCommand",
                                                          R"({"Code":4,"Message":"The watch is offline"})");
                                },
                                "The watch is offline", true, false}),
    caseName<FindReply>);

// The wording for the K4 family.

struct Wording {
    const char* name;
    const char* deviceType;
    const char* findMessage;
    const char* numberChoice;
    const char* shortNumberChoice;
    const char* noNumber;
    const char* noShortNumber;
};

// Each case names a device type and the localization key the screen should use for each text. "1"
// uses the standard keys and "2" uses the k4 keys.
class HomeScreenWordingTest : public HomeScreenCommandsTest, public ::testing::WithParamInterface<Wording> {};

// Both numbers are emptied, so each choice in the call sheet ends in a toast instead of dialling.
TEST_P(HomeScreenWordingTest, TheFindAlertTheCallSheetAndTheMissingNumberToastsNameTheKind) {
    watch.DeviceType = GetParam().deviceType;
    watch.PhoneNumber = "";
    watch.PhoneCornet = "";
    build();
    harness.tap(button("home_find"));
    EXPECT_EQ(harness.requireAlert().message(), localized(GetParam().findMessage));
    harness.answerAlert(localized("cancel"));

    int dialRequests = 0;
    auto token = core::NotificationCenter::shared().addObserver(
        screen, "showTelPhone", [&](const core::Notification&) { ++dialRequests; });
    // The toasts are indexed by sheet choice: 0 for the missing number and 1 for the missing short
    // number.
    const char* toasts[] = {GetParam().noNumber, GetParam().noShortNumber};
    for (int choice = 0; choice < 2; ++choice) {
        SCOPED_TRACE(choice);
        harness.tap(button("home_call"));
        ui::kit::ActionSheet* sheet = harness.actionSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->numberOfChoices(), 2);
        EXPECT_EQ(sheet->choiceTitleAtIndex(0), localized(GetParam().numberChoice));
        EXPECT_EQ(sheet->choiceTitleAtIndex(1), localized(GetParam().shortNumberChoice));
        harness.chooseInActionSheet(choice);
        EXPECT_EQ(harness.lastToast(), localized(toasts[choice]));
        EXPECT_DOUBLE_EQ(ui::kit::Toast::shown().back().duration, 3.0);
        EXPECT_DOUBLE_EQ(ui::kit::Toast::shown().back().bottomOffset, 50.0);
    }
    // With both numbers empty, neither choice may ask the container to dial or open any address.
    EXPECT_EQ(dialRequests, 0);
    EXPECT_TRUE(device::UrlOpener::shared().opened().empty());
    core::NotificationCenter::shared().removeObserver(token);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HomeScreenWordingTest,
    ::testing::Values(Wording{"StandardWatch", "1", "sure_find_watch", "watch_no", "watch_short_phone",
                              "edit_watch_no_first", "edit_watch_cornet_first"},
                      Wording{"K4Device", "2", "sure_find_watch_k4", "watch_no_k4", "watch_short_phone_k4",
                              "edit_watch_no_first_k4", "edit_watch_cornet_first_k4"}),
    caseName<Wording>);

// Call.

using HomeScreenCallTest = HomeScreenCommandsTest;

// The container dials from the stored watch, so both numbers must be set there before any choice
// is made.
TEST_F(HomeScreenCallTest, TheSheetOffersBothNumbersAndTheContainerDialsTheChosenOne) {
    watch.PhoneCornet = "661";
    build();
    // The container dials from the stored watch.
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "PhoneCornet", "661",
                                                                   kBindNumber);

    harness.tap(button("home_call"));
    ui::kit::ActionSheet* sheet = harness.actionSheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet's tag, title, cancel title and the absence of a destructive button are checked
    // before any choice.
    EXPECT_EQ(sheet->tag(), 5);
    EXPECT_EQ(sheet->title(), localized("call"));
    EXPECT_EQ(sheet->cancelButtonTitle(), localized("cancel"));
    EXPECT_FALSE(sheet->hasDestructiveButton());

    struct Dial {
        int choice;
        const char* telType;
        const char* address;
    };
    std::vector<std::string> dialled;
    // Choice 0 stores "telType" "0" and dials the phone number. Choice 1 stores "1" and dials the
    // short number 661. A choice closes the sheet, so the second pass taps the button again.
    for (const Dial& dial : {Dial{0, "0", "tel:13700000001"}, Dial{1, "1", "tel:661"}}) {
        SCOPED_TRACE(dial.address);
        if (!harness.actionSheet())
            harness.tap(button("home_call"));
        harness.chooseInActionSheet(dial.choice);
        EXPECT_EQ(harness.actionSheet(), nullptr);
        EXPECT_EQ(defaults().string("telType"), dial.telType);
        dialled.emplace_back(dial.address);
        // Opened addresses accumulate across choices, so the list must equal every address dialled
        // so far, in order.
        EXPECT_EQ(device::UrlOpener::shared().opened(), dialled);
    }

    // Cancelling the sheet closes it, opens nothing more and shows no toast.
    harness.tap(button("home_call"));
    harness.cancelActionSheet();
    EXPECT_EQ(harness.actionSheet(), nullptr);
    EXPECT_EQ(device::UrlOpener::shared().opened(), dialled);
    EXPECT_TRUE(harness.toasts().empty());
}

// The map.

using HomeScreenMapTest = HomeScreenCommandsTest;

// The button's picture names the type the next tap would switch to. While the map is standard it
// shows "satellite_maps", and while the map is satellite it shows "planar_map".
TEST_F(HomeScreenMapTest, TheMapTypeButtonTogglesAndShowsTheTypeItWouldChooseNext) {
    build();
    const auto& toggle = screen->mapTypeBtn();
    EXPECT_EQ(screen->mapView()->mapType(), map::MapType::standard);
    EXPECT_EQ(toggle->currentImage()->name(), "satellite_maps");
    struct Step {
        map::MapType shown;
        const char* picture;
    };
    for (const Step& step :
         {Step{map::MapType::satellite, "planar_map"}, Step{map::MapType::standard, "satellite_maps"},
          Step{map::MapType::satellite, "planar_map"}}) {
        SCOPED_TRACE(step.picture);
        harness.tap(*toggle);
        EXPECT_EQ(screen->mapView()->mapType(), step.shown);
        ASSERT_TRUE(toggle->currentImage());
        EXPECT_EQ(toggle->currentImage()->name(), step.picture);
    }
}

TEST_F(HomeScreenMapTest, ZoomInHalvesAndZoomOutDoublesTheSpanAroundTheSameCentre) {
    // Setting "NODeviceID" makes zooming in request the watch's settings for device 2001.
    defaults().set("NODeviceID", "2001");
    build();
    // The pan moves the centre away from the watch, so the checks below show that zooming keeps
    // the current centre and does not re-centre.
    harness.pan(*screen->mapView(), {160, 120}, {40, 470});
    const map::CoordinateRegion start = screen->mapView()->region();
    ASSERT_FALSE(start.contains(kWatchPosition));

    harness.tap(button("home_zoom_in"));
    // Zooming in halves both deltas around the same centre, for example 0.02 becoming 0.01.
    // Zooming out then restores the start, and a second zoom out doubles it.
    expectSameRegion(screen->mapView()->region(),
                     {start.center, {start.span.latitudeDelta / 2, start.span.longitudeDelta / 2}});
    harness.tap(button("home_zoom_out"));
    expectSameRegion(screen->mapView()->region(), start);
    harness.tap(button("home_zoom_out"));
    expectSameRegion(screen->mapView()->region(),
                     {start.center, {start.span.latitudeDelta * 2, start.span.longitudeDelta * 2}});

    ASSERT_TRUE(waitForReplies());
    // Only zooming in asks for the watch's settings again.
    const auto settings = sent("GetDeviceSet");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings.front().parameters, (Parameters{{"loginId", "1001"}, {"deviceId", "2001"}}));
    EXPECT_TRUE(harness.toasts().empty());
}

TEST_F(HomeScreenMapTest, ZoomingStopsBeyondSixtyDegreesAndAtTheClosestZoom) {
    defaults().set("NODeviceID", "2001");
    build();
    harness.tap(button("home_watch"));
    map::CoordinateSpan span = screen->mapView()->span();
    int taps = 0;
    // The loop zooms out until either delta passes 60 degrees. Every tap must widen the span, and
    // fewer than 30 taps must be enough.
    while (span.latitudeDelta <= 60 && span.longitudeDelta <= 60) {
        ASSERT_LT(++taps, 30) << "zooming out never passed 60 degrees";
        harness.tap(button("home_zoom_out"));
        const map::CoordinateSpan wider = screen->mapView()->span();
        ASSERT_GT(wider.latitudeDelta, span.latitudeDelta);
        span = wider;
    }
    // Beyond 60 degrees neither button changes anything, and zoom in asks nothing.
    harness.tap(button("home_zoom_out"));
    // Once past 60 degrees, both buttons leave the span exactly as it was.
    EXPECT_EQ(screen->mapView()->span(), span);
    harness.tap(button("home_zoom_in"));
    EXPECT_EQ(screen->mapView()->span(), span);
    ASSERT_TRUE(waitForReplies());
    // Every earlier tap in this test was a zoom out or the refused zoom in, so no settings request
    // was sent.
    EXPECT_TRUE(sent("GetDeviceSet").empty());

    // Back at the watch, zooming in ends at the closest zoom the map allows.
    harness.tap(button("home_watch"));
    span = screen->mapView()->span();
    int zoomIns = 0;
    // The loop ends on the first tap that narrows the latitude by less than 1 percent. For
    // example, 0.002 to 0.00199 counts as not narrowed. The span must stay positive throughout.
    for (bool narrowed = true; narrowed;) {
        ASSERT_LT(++zoomIns, 30) << "zooming in never reached the closest zoom";
        harness.tap(button("home_zoom_in"));
        const map::CoordinateSpan narrower = screen->mapView()->span();
        narrowed = narrower.latitudeDelta < span.latitudeDelta * 0.99;
        EXPECT_GT(narrower.latitudeDelta, 0);
        span = narrower;
    }
    ASSERT_TRUE(waitForReplies());
    // Every zoom-in tap here, including the last one that barely narrowed, sent one settings
    // request.
    EXPECT_EQ(sent("GetDeviceSet").size(), static_cast<std::size_t>(zoomIns));
}

// Without "NODeviceID" set, zooming in still narrows the span but sends no settings request and
// shows no toast.
TEST_F(HomeScreenMapTest, ZoomingInBeforeAnyWatchWasNamedForARefreshAsksNothing) {
    build();
    const map::CoordinateSpan span = screen->mapView()->span();
    harness.tap(button("home_zoom_in"));
    EXPECT_LT(screen->mapView()->span().latitudeDelta, span.latitudeDelta);
    ASSERT_TRUE(waitForReplies());
    EXPECT_TRUE(sent("GetDeviceSet").empty());
    EXPECT_TRUE(harness.toasts().empty());
}

TEST_F(HomeScreenMapTest, TheWatchButtonCentresOnTheWatchWithOneMarker) {
    build();
    // The pan and zoom out make sure the map is not already near the watch at close zoom before
    // the button is tested.
    harness.pan(*screen->mapView(), {160, 300}, {40, 150});
    harness.tap(button("home_zoom_out"));
    ASSERT_FALSE(screen->mapView()->region().contains(kWatchPosition) &&
                 screen->mapView()->span().latitudeDelta < 0.01);

    // The button is tapped twice. Each tap fits the map to the watch with a 0.006-degree span, and
    // the second tap must not add another marker.
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        harness.tap(button("home_watch"));
        expectSameRegion(screen->mapView()->region(),
                         screen->mapView()->regionThatFits({kWatchPosition, {0.006, 0.006}}));
        const auto markers = watchAnnotations();
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(markers.front()->coordinate(), kWatchPosition);
    }
}

TEST_F(HomeScreenMapTest, ThePhoneButtonCentresOnThePhoneAndTakesItsNextFix) {
    build();
    // The first fix of the default provider arrives after start-up, so the test waits for it. The
    // stored location is the configured coordinate passed through `offsetPhoneCoordinate`.
    ASSERT_TRUE(waitFor([&] { return screen->myLocation() != device::Coordinate{}; }));
    const device::Coordinate before = screen->myLocation();
    const core::Configuration configured = core::Configuration::current();
    EXPECT_EQ(before,
              CenterViewController::offsetPhoneCoordinate({configured.latitude, configured.longitude}));
    harness.pan(*screen->mapView(), {160, 300}, {40, 150});

    // The phone has moved; its location updates were stopped after the first fix.
    const device::Coordinate moved{39.9, 116.4};
    // The provider is swapped after the first fix, so the new position is seen only when the
    // button asks for a fix again.
    device::LocationServices::shared().setProvider(std::make_shared<FixedPosition>(moved));
    harness.tap(button("home_phone"));
    // The tap centres at once on the location stored before, not on the moved one, and turns on
    // the user-location display.
    expectSameRegion(screen->mapView()->region(),
                     screen->mapView()->regionThatFits({before, {0.006, 0.006}}));
    EXPECT_TRUE(screen->mapView()->showsUserLocation());

    const device::Coordinate after = CenterViewController::offsetPhoneCoordinate(moved);
    // The next fix is offset the same way and also saved as "myLa" and "myLo".
    ASSERT_TRUE(waitFor([&] { return screen->myLocation() == after; }));
    EXPECT_DOUBLE_EQ(defaults().doubleValue("myLa"), after.latitude);
    EXPECT_DOUBLE_EQ(defaults().doubleValue("myLo"), after.longitude);

    // When the map sees the phone there, it follows it at 600 metres.
    device::LocationServices::shared().injectFix(device::Location::at(moved));
    // After the map sees the phone at the moved position, the screen follows it, with a region
    // fitted to 600 by 600 metres around the offset coordinate.
    ASSERT_TRUE(waitFor([&] { return screen->mapView()->region().contains(after); }));
    harness.runPending();
    EXPECT_EQ(screen->mapView()->userTrackingMode(), map::UserTrackingMode::follow);
    expectSameRegion(screen->mapView()->region(),
                     screen->mapView()->regionThatFits(map::CoordinateRegion::withDistance(after, 600, 600)));
}

// For a fix at this position, the screen stores zero in "myLa" and "myLo" and keeps `myLocation`
// at the default coordinate. A tap then only turns on the user-location display and leaves the
// region unchanged.
TEST_F(HomeScreenMapTest, AbroadThePhoneButtonLeavesTheMapWhereItIs) {
    const device::Coordinate paris{48.8566, 2.3522};
    device::LocationServices::shared().setProvider(std::make_shared<FixedPosition>(paris));
    build();
    // The test waits until "myLa" exists, which means the fix has been handled, before checking
    // that the location stayed zero.
    ASSERT_TRUE(waitFor([&] { return defaults().string("myLa").has_value(); }));
    EXPECT_EQ(screen->myLocation(), device::Coordinate{});
    const map::CoordinateRegion shown = screen->mapView()->region();
    harness.tap(button("home_phone"));
    harness.runPending();
    EXPECT_EQ(screen->mapView()->region(), shown);
    EXPECT_TRUE(screen->mapView()->showsUserLocation());
    EXPECT_DOUBLE_EQ(defaults().doubleValue("myLa"), 0);
    EXPECT_DOUBLE_EQ(defaults().doubleValue("myLo"), 0);
}

// The version check.

struct VersionCase {
    const char* name;
    const char* appVersion; // the service offers 1.0.0
    bool offersUpdate;
};

class HomeScreenVersionTest : public HomeScreenCommandsTest,
                              public ::testing::WithParamInterface<VersionCase> {};

// Exactly one version check is sent at start, with only loginId. The store page is saved whatever
// the version.
TEST_P(HomeScreenVersionTest, OnlyAnOlderApplicationIsOfferedTheUpdate) {
    setAppVersion(GetParam().appVersion);
    build();
    ASSERT_EQ(sent("CheckAppVersion").size(), 1u);
    EXPECT_EQ(sent("CheckAppVersion").front().parameters, (Parameters{{"loginId", "1001"}}));
    EXPECT_EQ(defaults().string("AppleUrl"), kStorePage);
    ui::AlertView* alert = harness.alert();
    if (!GetParam().offersUpdate) {
        EXPECT_EQ(alert, nullptr);
        return;
    }
    ASSERT_NE(alert, nullptr);
    // The update alert has tag 0, uses the same key for its title and message, and its button 0 is
    // "later".
    EXPECT_EQ(alert->tag(), 0);
    EXPECT_EQ(alert->title(), localized("have_new_versions"));
    EXPECT_EQ(alert->message(), localized("have_new_versions"));
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), localized("update_latter"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), localized("update_now"));
}

// "1" is expected to match the offered "1.0.0", as with missing parts read as 0. "0.99.99" is
// still offered the update despite its larger later parts.
INSTANTIATE_TEST_SUITE_P(Versions, HomeScreenVersionTest,
                         ::testing::Values(VersionCase{"Same", "1.0.0", false},
                                           VersionCase{"MissingPartsCountAsZero", "1", false},
                                           VersionCase{"Newer", "1.0.1", false},
                                           VersionCase{"OlderPatch", "0.99.99", true},
                                           VersionCase{"OlderMinor", "0.9.9", true}),
                         caseName<VersionCase>);

// Each case gives a button to answer the update alert with, and the addresses that should have
// been opened afterwards.
struct UpdateAnswer {
    const char* name;
    const char* button;
    std::vector<std::string> opened;
};

class HomeScreenUpdateAlertTest : public HomeScreenCommandsTest,
                                  public ::testing::WithParamInterface<UpdateAnswer> {};

// Version 0.9.0 is older than the one offered, so the update alert is already open when `build()`
// returns. Either answer must close it.
TEST_P(HomeScreenUpdateAlertTest, UpdateNowOpensTheStorePageAndLaterOnlyCloses) {
    setAppVersion("0.9.0");
    build();
    harness.answerAlert(localized(GetParam().button));
    EXPECT_EQ(harness.alert(), nullptr);
    EXPECT_EQ(device::UrlOpener::shared().opened(), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Answers, HomeScreenUpdateAlertTest,
                         ::testing::Values(UpdateAnswer{"Later", "update_latter", {}},
                                           UpdateAnswer{"Now", "update_now", {kStorePage}}),
                         caseName<UpdateAnswer>);

} // namespace
