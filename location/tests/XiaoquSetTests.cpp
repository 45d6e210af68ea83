/*
 * Drives the home-area screen through the base fixture's harness against a simulated service. Each
 * test seeds the afternoon class end and the latest time for one bound watch, pushes the screen,
 * works its time wheel and save button, and then checks four things: the UpdateDevice requests,
 * the toasts, the stored value, and whether the screen left the navigation stack. The rules test
 * runs a table of cases through one loop and closes the screens between them, so each case starts
 * from a fresh push. The other tests cover where the wheel opens, a slow accepted reply, an
 * acceptance arriving while the home picker is on top, refusals and time-outs, Code 0, and the
 * home picker's start.
 */
#include "location/HomeViewController.h"
#include "location/SchoolGuardianViewController.h"
#include "location/XiaoquSetViewController.h"
#include "location/tests/GuardScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "store/DataManager.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace {

// Every helper uses this one bind number, so the rows seeded by openHomeArea are the same rows
// read back by storedLatestTime.
constexpr const char* kBindNumber = "860000000000001";

// The helpers below use the navigation, harness and service that the base fixture provides.
class XiaoquSetTest : public GuardScreenTest {
protected:
    // The home area over the school guardian, as its setting sheet opens it, with the watch's stored
    // afternoon class end and latest time.
    std::shared_ptr<XiaoquSetViewController> openHomeArea(const std::optional<std::string>& classEnd,
                                                          const std::optional<std::string>& latestTime) {
        // Both values are written before the screen is made, so on opening it reads this case's
        // values and not the previous case's. The strings "" and "(null)" are stored as given, so
        // the cases can tell them apart.
        DataManager& manager = DataManager::shareInstance();
        manager.updataSQLAndTypeAndValueAndBindle("device_set", "ClassDisabled4", classEnd,
                                                  std::string(kBindNumber));
        manager.updataSQLAndTypeAndValueAndBindle("favourite_info", "LatestTime", latestTime,
                                                  std::string(kBindNumber));
        // settle lets the push and the screen's load finish before the caller reads the button
        // title.
        auto screen = made<XiaoquSetViewController>();
        screen->setTitle(core::localized("homeinfo"));
        navigation->pushViewController(screen, false);
        harness.settle();
        return screen;
    }
    // Opens the wheel, sets column 0 to the hour and column 1 to the minute, then confirms with
    // the localized OK. For example, pick(screen, 6, 5) is expected to make a save send "06:05".
    void pick(XiaoquSetViewController& screen, int hour, int minute) {
        harness.tap(*screen.timeButton());
        harness.pickRow(*screen.pickView(), hour, 0);
        harness.pickRow(*screen.pickView(), minute, 1);
        harness.tap(core::localized("OK"));
    }
    // isSelect must return at least one row for front() to be valid; every test that calls this
    // has called openHomeArea first. An unset value reads as the empty string.
    std::string storedLatestTime() {
        return DataManager::shareInstance()
            .isSelect(std::string(kBindNumber))
            .front()
            .LatestTime.value_or("");
    }
};

// One row of the rules table. picked is nullopt when saving without touching the wheel. toast is
// the first key expected after the save tap. sent is nullopt when no request may go out.
struct TimeCase {
    const char* name;
    std::optional<std::string> classEnd;
    std::optional<std::string> latestTime;
    std::optional<std::pair<int, int>> picked;
    const char* shownBefore;          // the button's title on opening
    std::optional<std::string> toast; // the key shown at once
    std::optional<std::string> sent;  // "latestTime" sent
};

// A pick earlier than the 17:00 class end is refused locally with a toast. A pick equal to it is
// sent. Saving with no change toasts edit_suc and closes without a request. An empty or "(null)"
// time asks for one. With an empty, "(null)" or malformed class end, 6:05 is sent as "06:05". The
// button starts with the stored time, but shows nothing for "" and "(null)".
TEST_F(XiaoquSetTest, TheHomeTimeRules) {
    const std::vector<TimeCase> cases = {
        {"earlier than the class end", "17:00", "18:30", std::pair{16, 30}, "18:30",
         "lasttime_early_classover", std::nullopt},
        {"equal to the class end", "17:00", "18:30", std::pair{17, 0}, "18:30", std::nullopt, "17:00"},
        {"unchanged", "17:00", "18:30", std::nullopt, "18:30", "edit_suc", std::nullopt},
        {"none set", "17:00", "", std::nullopt, "", "set_time", std::nullopt},
        {"never set", "17:00", "(null)", std::nullopt, "", "set_time", std::nullopt},
        {"no class end", "", "18:30", std::pair{6, 5}, "18:30", std::nullopt, "06:05"},
        {"class end never set", "(null)", "18:30", std::pair{6, 5}, "18:30", std::nullopt, "06:05"},
        {"a malformed class end", "5pm", "(null)", std::pair{6, 5}, "", std::nullopt, "06:05"},
    };
    // Every UpdateDevice reply in this test is Code 3 with an empty message. The cases that send
    // check only the request and that save is enabled again.
    service.setResultText("UpdateDevice", R"({"Code":3,"Message":""})");
    for (const TimeCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        const auto screen = openHomeArea(sample.classEnd, sample.latestTime);
        EXPECT_EQ(screen->timeButton()->currentTitle(), sample.shownBefore);
        if (sample.picked)
            pick(*screen, sample.picked->first, sample.picked->second);
        // Counted before the tap, so each case judges only the requests and toasts it caused
        // itself.
        const std::size_t saves = requestsOf("UpdateDevice").size();
        const std::size_t toasts = harness.toasts().size();
        harness.tap(*screen->saveButton());
        if (sample.sent) {
            // saves + 1 waits for exactly this case's request. The last parameter pair must be
            // latestTime with the time as two-digit hour and minute.
            ASSERT_TRUE(waitForAction("UpdateDevice", saves + 1));
            EXPECT_EQ(lastParameters("UpdateDevice").back(),
                      (std::pair<std::string, std::string>{"latestTime", *sample.sent}));
            // Waiting for save to be enabled again keeps the next case from opening while a reply
            // is still pending.
            ASSERT_TRUE(waitFor([&] { return screen->saveButton()->isEnabled(); }));
        } else {
            // Any reply in flight lands first; an unchanged count then shows the screen refused
            // the save locally.
            ASSERT_TRUE(waitForEveryReply());
            EXPECT_EQ(requestsOf("UpdateDevice").size(), saves);
        }
        if (sample.toast) {
            ASSERT_GT(harness.toasts().size(), toasts);
            EXPECT_EQ(harness.toasts()[toasts], core::localized(*sample.toast));
        }
        // Only the unchanged case expects edit_suc, so only it expects the screen to have left the
        // stack. The sent cases, with their Code 3 reply, stay on top.
        const bool closes = sample.toast == std::optional<std::string>("edit_suc");
        harness.settle();
        EXPECT_EQ(navigation->topViewController() == screen, !closes);
        // Empties the stack so that the next case's openHomeArea pushes a new screen.
        closeScreens();
    }
}

// "18:45" opens the wheel at rows 18 and 45. "(null)", "" and the dot-separated "7.30" all open at
// 0 and 0. Cancel must hide the panel again.
TEST_F(XiaoquSetTest, ThePickerOpensAtTheStoredTimeOrAtMidnight) {
    for (const auto& [stored, hour, minute] : {std::tuple{"18:45", 18, 45}, std::tuple{"(null)", 0, 0},
                                               std::tuple{"", 0, 0}, std::tuple{"7.30", 0, 0}}) {
        SCOPED_TRACE(stored);
        const auto screen = openHomeArea("17:00", std::string(stored));
        harness.tap(*screen->timeButton());
        EXPECT_FALSE(screen->bgView()->isHidden());
        EXPECT_EQ(screen->pickView()->selectedRowInComponent(0), hour);
        EXPECT_EQ(screen->pickView()->selectedRowInComponent(1), minute);
        harness.tap(core::localized("cancel"));
        EXPECT_TRUE(screen->bgView()->isHidden());
        closeScreens();
    }
}

TEST_F(XiaoquSetTest, AnAcceptedTimeIsStoredAsSentAndTheScreenClosesThen) {
    const auto screen = openHomeArea("16:30", "18:30");
    EXPECT_EQ(screen->addressLabel()->text(), core::localized("adress") + ": 莲花路8号");
    pick(*screen, 19, 5);
    harness.tap(*screen->timeButton());
    // The picture is taken with the wheel open, before the cancel below.
    savePicture("home_area");
    // The open wheel covers none of the screen's buttons.
    const auto inWindow = [](const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); };
    // Compared in window coordinates, because the panel and the buttons may sit in different
    // superviews. A button's maxY at or above panelTop means the panel does not overlap it.
    const double panelTop = inWindow(*screen->bgView()).y();
    for (const auto& button : {screen->timeButton(), screen->addressButton(), screen->saveButton()})
        EXPECT_LE(inWindow(*button).maxY(), panelTop) << button->currentTitle();
    harness.tap(core::localized("cancel"));
    simulator::FaultMode slow;
    slow.delay = std::chrono::seconds(3);
    service.setFaults("UpdateDevice", slow);
    // pop is set to "1" before the save, so reading "0" afterwards shows that the accepted reply
    // reset it.
    defaults().set("pop", "1");
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDevice"));
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    EXPECT_EQ(navigation->topViewController(), screen);
    // The control changes while the reply is on its way; what was sent is what is stored.
    pick(*screen, 20, 0);
    // Four seconds passes the three-second delay, so the held reply arrives.
    harness.advance(4);
    ASSERT_TRUE(waitFor([&] { return storedLatestTime() == "19:05"; }));
    EXPECT_EQ(defaults().string("pop"), "0");
    EXPECT_EQ(harness.lastToast(), core::localized("edit_suc"));
    harness.settle();
    EXPECT_NE(navigation->topViewController(), screen);
    nlohmann::json watch;
    // The simulator's own copy of device "2001" must hold the sent time too, not only the local
    // store.
    service.withStore([&](simulator::SimulatorStore& store) { watch = *store.device("2001"); });
    EXPECT_EQ(watch["LatestTime"], "19:05");
}

// The reply lands while the home picker is on top. It must not pop the picker; the home area waits
// beneath it and closes only when the back image is tapped, and no second request goes out.
TEST_F(XiaoquSetTest, AnAcceptanceArrivingOverTheHomePickerClosesTheHomeAreaOnceBackOnIt) {
    const auto screen = openHomeArea("16:30", "18:30");
    pick(*screen, 19, 10);
    service.setFaults("UpdateDevice", simulator::FaultMode{.delay = std::chrono::seconds(3)});
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDevice"));
    harness.tap(*screen->addressButton());
    harness.settle();
    const auto picker = std::dynamic_pointer_cast<HomeViewController>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    harness.advance(4);
    ASSERT_TRUE(waitFor([&] { return storedLatestTime() == "19:10"; }));
    EXPECT_EQ(harness.lastToast(), core::localized("edit_suc"));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), picker);
    const auto& stack = navigation->viewControllers();
    // At least three controllers: the screen under the home area, the home area itself, and the
    // picker.
    ASSERT_GE(stack.size(), 3u);
    EXPECT_EQ(stack[stack.size() - 2], screen) << "the home area stays beneath it";
    const auto beneath = stack[stack.size() - 3];

    ui::View* back = harness.findImage("back_normal");
    ASSERT_NE(back, nullptr);
    harness.tap(*back);
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), beneath) << "its time accepted, the home area closes";
    EXPECT_EQ(requestsOf("UpdateDevice").size(), 1u);
}

// A Code 3 reply with a message toasts that message and leaves save enabled and 18:30 stored.
// After that, a stalled request with no reply keeps save disabled until the client's time-out,
// which 21 seconds passes here. The screen then stays open and the store is unchanged.
TEST_F(XiaoquSetTest, ARefusalOrAFailedRequestLeavesTheScreenOpenWithSaveEnabled) {
    const auto screen = openHomeArea("16:30", "18:30");
    service.setResultText("UpdateDevice", R"({"Code":3,"Message":"edit_fail"})");
    pick(*screen, 19, 0);
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("edit_fail"); }));
    EXPECT_TRUE(screen->saveButton()->isEnabled());
    EXPECT_EQ(storedLatestTime(), "18:30");

    // No answer at all: the request times out.
    service.setResultText("UpdateDevice", std::nullopt);
    simulator::FaultMode stalled;
    stalled.stall = true;
    service.setFaults("UpdateDevice", stalled);
    const std::size_t saves = requestsOf("UpdateDevice").size();
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitForAction("UpdateDevice", saves + 1));
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    harness.advance(21);
    ASSERT_TRUE(waitFor([&] { return screen->saveButton()->isEnabled(); }));
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(storedLatestTime(), "18:30");
}

// Code 0 must post poptoroot once, toast abnormal_login and store nothing. The bare shared int
// serves as the observer's owner.
TEST_F(XiaoquSetTest, CodeZeroReturnsToSignIn) {
    const auto screen = openHomeArea("16:30", "18:30");
    int posted = 0;
    const auto owner = std::make_shared<int>();
    core::NotificationCenter::shared().addObserver(owner, "poptoroot",
                                                   [&](const core::Notification&) { ++posted; });
    service.setResultText("UpdateDevice", R"({"Code":0})");
    pick(*screen, 19, 0);
    harness.tap(*screen->saveButton());
    ASSERT_TRUE(waitFor([&] { return posted == 1; }));
    EXPECT_EQ(harness.lastToast(), core::localized("abnormal_login"));
    EXPECT_EQ(storedLatestTime(), "18:30");
}

// Opening the home picker must reset homeMapType from "1" to "0" and give the picker the
// set_home_location title.
TEST_F(XiaoquSetTest, TheHomePickerAlwaysStartsFromTheStoredHome) {
    const auto screen = openHomeArea("16:30", "18:30");
    defaults().set("homeMapType", "1");
    harness.tap(*screen->addressButton());
    harness.settle();
    EXPECT_EQ(defaults().string("homeMapType"), "0");
    const auto picker = navigation->topViewController();
    EXPECT_NE(std::dynamic_pointer_cast<HomeViewController>(picker), nullptr);
    EXPECT_EQ(picker->title(), core::localized("set_home_location"));
}

} // namespace
