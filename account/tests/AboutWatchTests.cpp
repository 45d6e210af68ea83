/*
 * Screen tests of the watch information screen: its table for each watch kind and firmware, its QR
 * code, and releasing a watch through the unbind alert and the ReleaseBound request. The fixture
 * either posts showAboutWatch after a demo sign-in and waits for the screen, or resets the store
 * to one watch, makes it current and pushes the screen itself. The release helper taps, confirms,
 * then waits for a new ReleaseBound request and for the screen to leave the top. The tests read
 * their results back from the DataManager singleton and the binnumber default.
 */
#include "account/AboutWatchOneTableViewCell.h"
#include "account/AboutWatchTwoTableViewCell.h"
#include "account/AboutWatchViewController.h"
#include "account/LoginViewController.h"
#include "account/WatchListImport.h"
#include "account/tests/AccountScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/QRCodeDecoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screenkit/SignInSession.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

namespace {

// Bind numbers of the two watches the release tests expect a demo sign-in to store; releasing the
// first sends deviceId 2001.
constexpr const char* kFirst = "860000000000001";  // 2001
constexpr const char* kSecond = "860000000000002"; // 2002

class AboutWatchTest : public AccountScreenTest {
protected:
    // Only answered once the app is signed in, so tests call signInAsDemo first and set binnumber
    // beforehand to choose the watch shown.
    std::shared_ptr<AboutWatchViewController> openAbout() {
        core::NotificationCenter::shared().post("showAboutWatch");
        return waitForTop<AboutWatchViewController>();
    }

    // One stored watch, current, and its information screen.
    std::shared_ptr<AboutWatchViewController> openFor(const DeviceModel& watch) {
        // Resets the watch tables so the store holds just this watch; the first test calls this
        // once per case, and addFavourite must succeed for the later isSelect lookups to find a
        // row.
        WatchListImport::resetWatchTables(DataManager::shareInstance(), true);
        EXPECT_TRUE(DataManager::shareInstance().addFavourite(watch));
        // Makes the watch current; an unset BindNumber becomes the empty string.
        defaults().set("binnumber", watch.BindNumber.value_or(""));
        auto screen =
            std::make_shared<AboutWatchViewController>(WatchArgument::withBindNumber(watch.BindNumber));
        screen->setTitle(core::localized("about_watch"));
        push(screen);
        return screen;
    }

    // Joins a row's title and list label with '|' so one comparison checks both, e.g. the model
    // title, '|', then the model text; a row that isn't an AboutWatchTwoTableViewCell gives an
    // empty string and fails the comparison instead of crashing.
    static std::string rowTitle(AboutWatchViewController& screen, int section, int row) {
        auto cell = std::dynamic_pointer_cast<AboutWatchTwoTableViewCell>(
            screen.cellForRowAtIndexPath(*screen.tableView(), {section, row}));
        return cell ? cell->title()->text() + "|" + cell->listLabel()->text() : "";
    }

    void release() {
        harness.tap(core::localized("unbound"));
        ASSERT_EQ(harness.requireAlert().message(), core::localized("sure_unbind"));
        // Counted after the alert appears and before OK, so the wait below sees the request that
        // OK sends; a fatal failure in this helper returns from it only, and the calling test goes
        // on.
        const std::size_t before = countOf("ReleaseBound");
        harness.answerAlert(core::localized("OK"));
        ASSERT_TRUE(waitFor([&] { return countOf("ReleaseBound") > before; }));
        ASSERT_TRUE(waitFor([&] { return top<AboutWatchViewController>() == nullptr; }));
        harness.settle();
    }

    std::size_t storedRows(const char* bindNumber) {
        return DataManager::shareInstance().isSelect(std::string(bindNumber)).size();
    }
};

// Each case pairs a device type and firmware with the expected section count and wording: type 2
// gives the '_k4' texts and two sections, a K7 firmware of type 1 two sections, and an empty
// firmware three sections with a placeholder in the firmware row.
TEST_F(AboutWatchTest, TheTableFollowsTheWatchsKindAndFirmware) {
    const struct {
        const char* deviceType;
        const char* firmware;
        int sections;
        bool k4;
        const char* shownFirmware;
    } cases[] = {
        {"2", "K4_V1.0", 2, true, "K4_V1.0"},
        {"1", "X_K7_VORTELIK_2", 2, false, "X_K7_VORTELIK_2"},
        {"1", "", 3, false, "00000000"},
        {"1", "K3_V2.1.4", 3, false, "K3_V2.1.4"},
    };
    for (const auto& check : cases) {
        DeviceModel watch;
        watch.DeviceID = "2001";
        watch.BindNumber = kFirst;
        watch.DeviceType = check.deviceType;
        watch.CurrentFirmware = check.firmware;
        watch.DeviceModelID = "1111011101";
        auto screen = openFor(watch);
        ui::TableView& table = *screen->tableView();
        EXPECT_EQ(screen->numberOfSections(table), check.sections) << check.firmware;
        // Suffix for the localization keys, so 'watch_firmware_version' becomes
        // 'watch_firmware_version_k4' for a K4 watch.
        const std::string k4 = check.k4 ? "_k4" : "";
        EXPECT_EQ(rowTitle(*screen, 1, 0),
                  core::localized("watch_firmware_version" + k4) + "|" + check.shownFirmware);
        EXPECT_EQ(rowTitle(*screen, 1, 1), core::localized("model") + "|Tallomir1111011101");
        auto first = std::dynamic_pointer_cast<AboutWatchOneTableViewCell>(
            screen->cellForRowAtIndexPath(table, {0, 0}));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->scanLabel()->text(), core::localized("watch_QR_Code" + k4));
        EXPECT_EQ(first->watchBindNumLabel()->text(), kFirst);
        // Only the three-section cases have a configuration section; runPending lets the header
        // view appear before it is searched for, and both rects are converted with a null target
        // so their x positions compare.
        if (check.sections == 3) {
            EXPECT_EQ(screen->titleForHeaderInSection(table, 2), core::localized("configuration"));
            harness.runPending();
            ui::View* header = harness.findText(core::localized("configuration"));
            const auto featureRow =
                std::dynamic_pointer_cast<AboutWatchTwoTableViewCell>(table.cellForRowAtIndexPath({2, 0}));
            ASSERT_TRUE(header && featureRow);
            EXPECT_EQ(header->convertRectToView(header->bounds(), nullptr).x(),
                      featureRow->title()->convertRectToView(featureRow->title()->bounds(), nullptr).x())
                << "the header stands in line with its rows";
            EXPECT_EQ(rowTitle(*screen, 2, 0), "GPS|" + core::localized("GPS_PS"));
            EXPECT_EQ(rowTitle(*screen, 2, 2),
                      core::localized("three_axis_sensor") + "|" + core::localized("three_axis_sensor_PS"));
        }
        // The placeholder is for display only: for the empty firmware the stored row still holds
        // the empty string.
        EXPECT_EQ(DataManager::shareInstance().isSelect(std::string(kFirst)).front().CurrentFirmware,
                  check.firmware)
            << "the store keeps its value";
        navigation->popToRootViewController(false);
        harness.settle();
    }
}

// The decoded QR image must give exactly one string, the current bind number with nothing added.
TEST_F(AboutWatchTest, ItsQrCodeReadsBackAsTheBareBindNumber) {
    signInAsDemo();
    defaults().set("binnumber", kSecond);
    auto screen = openAbout();
    ASSERT_TRUE(screen);
    auto cell = std::dynamic_pointer_cast<AboutWatchOneTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    const auto image = cell->erweimaImage()->image();
    ASSERT_TRUE(image);
    media::QRCodeDecoder decoder;
    EXPECT_EQ(decoder.decode(*image), std::vector<std::string>{kSecond});
    savePicture("about-watch");
}

// Releasing one of two watches keeps the container on top and makes the other current; releasing
// the last posts threadExit once, returns to sign-in, clears binnumber and stops the container's
// poll.
TEST_F(AboutWatchTest, ReleasingOneOfTwoMakesTheOtherCurrentAndTheLastReturnsToSignIn) {
    signInAsDemo();
    auto container = top<SideslipViewController>();
    ASSERT_TRUE(container);
    defaults().set("binnumber", kFirst);
    ASSERT_TRUE(openAbout());
    release();
    EXPECT_EQ(top<SideslipViewController>(), container);
    EXPECT_EQ(defaults().string("binnumber"), kSecond);
    EXPECT_EQ(storedRows(kFirst), 0u);
    EXPECT_EQ(storedRows(kSecond), 1u);
    EXPECT_TRUE(DataManager::shareInstance().isSelectDeviceSetTable(std::string(kFirst)).empty());
    EXPECT_EQ(parameter("ReleaseBound", "deviceId"), "2001");

    const screenkit::SignInSession::Id session = screenkit::SignInSession::current();
    std::vector<screenkit::SignInSession::Id> sessions;
    const auto owner = std::make_shared<int>();
    core::NotificationCenter::shared().addObserver(owner, "threadExit", [&](const core::Notification& note) {
        // The pointer form of any_cast gives null when the object isn't a SignInSession::Id, and 0
        // is recorded instead, so such a post still fails the comparison below.
        if (const auto* id = std::any_cast<screenkit::SignInSession::Id>(&note.object))
            sessions.push_back(*id);
        else
            sessions.push_back(0);
    });
    ASSERT_TRUE(openAbout());
    release();
    EXPECT_EQ(sessions, std::vector{session}) << "the threadExit names the session it ends, not every one";
    ASSERT_TRUE(top<LoginViewController>());
    EXPECT_EQ(defaults().string("binnumber"), "");
    EXPECT_EQ(defaults().string("QVloginScaleKey"), "0");
    EXPECT_EQ(harness.lastToast(), core::localized("unbundling_successful_login_again"));
    EXPECT_FALSE(container->mainControl()->isPolling()) << "the poll stopped";
}

// Binnumber changes to the second watch after the screen opens; the release must still name 2001
// and remove only the first watch's rows, leaving the second current with its settings rows.
TEST_F(AboutWatchTest, TheReleaseRemovesTheWatchItNamedWhateverIsCurrentWhenTheReplyComes) {
    signInAsDemo();
    defaults().set("binnumber", kFirst);
    auto screen = openAbout();
    ASSERT_TRUE(screen);
    // Another screen makes the second watch current while this one is open.
    defaults().set("binnumber", kSecond);
    release();
    EXPECT_EQ(parameter("ReleaseBound", "deviceId"), "2001");
    EXPECT_EQ(storedRows(kFirst), 0u);
    EXPECT_EQ(storedRows(kSecond), 1u) << "no other watch's rows";
    EXPECT_FALSE(DataManager::shareInstance().isSelectDeviceSetTable(std::string(kSecond)).empty());
    EXPECT_EQ(defaults().string("binnumber"), kSecond);
}

TEST_F(AboutWatchTest, ARefusalEnablesTheButtonAgainAndChangesNothing) {
    signInAsDemo();
    defaults().set("binnumber", kFirst);
    auto screen = openAbout();
    ASSERT_TRUE(screen);
    // The reply is a refusal with Code 3, delayed five seconds so the button can be checked while
    // the request is pending.
    service.setResultText("ReleaseBound", R"({"Code":3,"Message":"no_permission"})");
    simulator::FaultMode slow;
    slow.delay = std::chrono::seconds(5);
    service.setFaults("ReleaseBound", slow);
    harness.tap(core::localized("unbound"));
    const std::size_t before = countOf("ReleaseBound");
    harness.answerAlert(core::localized("OK"));
    ASSERT_TRUE(waitFor([&] { return countOf("ReleaseBound") > before; }));
    EXPECT_FALSE(screen->removeButton()->isEnabled()) << "one release at a time";
    // Moves the clock past the delay so the refusal arrives; the button must come back, the screen
    // stay on top, and the store and binnumber keep their values.
    harness.advance(5.0);
    ASSERT_TRUE(waitFor([&] { return screen->removeButton()->isEnabled(); }));
    EXPECT_EQ(top<AboutWatchViewController>(), screen);
    EXPECT_EQ(storedRows(kFirst), 1u);
    EXPECT_EQ(defaults().string("binnumber"), kFirst);
}

} // namespace
