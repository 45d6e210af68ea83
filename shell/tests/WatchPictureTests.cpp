/*
 * Tests that the home screen and the left menu show the current watch's portrait downloaded from
 * the simulated file server. They also show a named placeholder when the watch has no photo, and
 * they keep up when the current watch changes. The fixture loads the demo watch's reference PNG,
 * and it can rewrite the watch's Photo in the simulator store before sign-in. A shown image counts
 * as the portrait when it has no asset name, the same size and the same pixels at two sample
 * points. Picture downloads are counted from the simulator's recorded request targets that begin
 * with the GetImage path.
 */
#include "account/BabySelectViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "service/IFile.h"
#include "shell/CenterViewController.h"
#include "shell/LeftViewController.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/ScreenTest.h"
#include "simulator/SimulatorStore.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr const char* kPictureWatch = "2001"; // the demo watch with a portrait

class WatchPictureTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        core::UserSettings::shared().set("currentLanguage_phone", "1");
        // The picture the server hands out for the watch, read from the simulator's demo folder,
        // so the screens are compared with the bytes actually served.
        const auto bytes =
            core::readFile(simulator::SimulatedService::demoPicturesFolder() / "Head" / "2001.png");
        ASSERT_TRUE(bytes);
        portrait = gfx::Image::fromPNGData(*bytes);
        ASSERT_TRUE(portrait);
    }

    void setPhoto(const std::string& photo) {
        // Writes the watch's Photo into the simulator's store, and the sign-in that follows reads
        // it from there. It only takes effect when called before signInToTheHomeScreen.
        service.withStore([&](simulator::SimulatorStore& store) {
            auto watch = store.device(kPictureWatch);
            ASSERT_TRUE(watch);
            (*watch)["Photo"] = photo;
            store.saveDevice(*watch);
        });
    }
    void signInToTheHomeScreen() {
        showSignIn();
        signInAsDemo();
        container = std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController());
        ASSERT_NE(container, nullptr);
    }
    ui::ImageView& homePicture() { return *container->mainControl()->headView(); }
    ui::ImageView& menuPicture() { return *container->leftControl()->headView(); }

    // A downloaded image carries no asset name, while the placeholder does. The size and two
    // sample pixels then tell the portrait apart from any other download.
    bool showsPortrait(const ui::ImageView& view) const {
        const ui::ImagePtr& shown = view.image();
        return shown && shown->name().empty() && shown->pixelWidth() == portrait->pixelWidth() &&
               shown->pixelHeight() == portrait->pixelHeight() &&
               shown->pixelARGB(80, 80) == portrait->pixelARGB(80, 80) &&
               shown->pixelARGB(67, 78) == portrait->pixelARGB(67, 78);
    }
    // "none" stands for a view with no image, so the checks can compare names in one step.
    static std::string shownName(const ui::ImageView& view) {
        return view.image() ? view.image()->name() : "none";
    }
    std::vector<std::string> pictureRequests() const {
        std::vector<std::string> targets;
        for (const auto& request : service.requests()) {
            // Only image downloads count, so other requests such as the home poll do not disturb
            // the count.
            if (request.target.starts_with(IFile::kGetImage))
                targets.push_back(request.target);
        }
        return targets;
    }
    // Waits until the shared loader has answered for the URL: a request of the test's own for it
    // completes after every earlier one.
    void waitUntilAnswered(const std::string& serverPath) {
        // A shared flag, so that the callback can still write to it safely if waitFor gives up and
        // this function returns first.
        auto done = std::make_shared<bool>(false);
        net::ImageLoader::shared().loadImage(IFile::imageUrl(serverPath),
                                             [done](const net::ImageLoadResult&) { *done = true; });
        ASSERT_TRUE(waitFor([&] { return *done; }));
    }

    gfx::ImagePtr portrait;
    std::shared_ptr<SideslipViewController> container;
};

TEST_F(WatchPictureTest, TheHomeScreenAndTheLeftMenuShowTheWatchsPictureFromTheFileServer) {
    signInToTheHomeScreen();
    ASSERT_TRUE(waitFor([&] { return showsPortrait(homePicture()) && showsPortrait(menuPicture()); }));
    // Exactly one download serves both views, though each shows the picture.
    EXPECT_EQ(pictureRequests(), std::vector<std::string>{"/IFile/GetImage?path=/Head/2001.png"})
        << "the two screens share one download";

    harness.tap(*harness.findImage("home_menu"));
    harness.settle();
    EXPECT_FALSE(container->leftControl()->view()->isHidden());
    EXPECT_TRUE(showsPortrait(menuPicture()));
}

TEST_F(WatchPictureTest, AWatchWithoutAPictureShowsThePlaceholderAndAsksForNone) {
    setPhoto("");
    signInToTheHomeScreen();
    EXPECT_EQ(shownName(homePicture()), "user_head_normal");
    EXPECT_EQ(shownName(menuPicture()), "user_head_normal");
    // The placeholder that findImage reaches first is the home screen's, since the menu is closed.
    EXPECT_EQ(harness.findImage("user_head_normal"), &homePicture());
    EXPECT_TRUE(pictureRequests().empty());
}

TEST_F(WatchPictureTest,
       APictureTheFileServerCannotDeliverLeavesThePlaceholderOnTheHomeScreenAndNothingInTheMenu) {
    setPhoto("/Head/missing.png");
    signInToTheHomeScreen();
    // Waits until the failing download has been answered before checking, so the checks do not
    // pass merely because nothing has arrived yet.
    waitUntilAnswered("/Head/missing.png");
    EXPECT_EQ(shownName(homePicture()), "user_head_normal");
    // The menu is left with no image at all, unlike the home screen.
    EXPECT_EQ(menuPicture().image(), nullptr);
    EXPECT_FALSE(pictureRequests().empty());
}

// A change of the current watch, made as a person makes it: the home screen and the left menu show
// the new watch's picture as soon as the home screen is back, and the menu open again shows it too.
class WatchChangeTest : public WatchPictureTest {
public:
    void openLeftMenu() {
        harness.tap(*harness.findImage("home_menu"));
        harness.settle();
    }
    // Chooses the watch of the child in the watch list; the list is closing when this returns.
    void chooseInTheList(const std::string& babyName) {
        // Goes the way a person does: the menu, then the switch button, then the name in the list
        // of children.
        openLeftMenu();
        harness.tap(*harness.findImage("left_switch_watch"));
        harness.settle();
        ASSERT_NE(std::dynamic_pointer_cast<BabySelectViewController>(navigation->topViewController()),
                  nullptr);
        harness.tap(babyName);
    }
    // Releases the current watch on its information screen; the screen is closing when this returns.
    void releaseTheCurrentWatch() {
        openLeftMenu();
        harness.tap(core::localized("about_watch"));
        harness.settle();
        harness.tap(core::localized("unbound"));
        // The bind number before the release. The wait below ends only once the simulator's reply
        // has changed it.
        const std::string released = core::UserSettings::shared().string("binnumber").value_or("");
        harness.answerAlert(core::localized("OK"));
        ASSERT_TRUE(waitFor([&] { return core::UserSettings::shared().string("binnumber") != released; }));
    }
};

// before brings the app to the case's starting watch, and change then makes the change under test.
struct WatchChange {
    const char* name;
    std::function<void(WatchChangeTest&)> before;
    std::function<void(WatchChangeTest&)> change;
    bool portrait; // the new current watch is the one with a picture
};

// gtest prints a parameter through this, so failure messages name the case.
void PrintTo(const WatchChange& change, std::ostream* out) {
    *out << change.name;
}

class WatchChangesTest : public WatchChangeTest, public ::testing::WithParamInterface<WatchChange> {};

// The home screen shows the new watch as soon as it is back, the left menu half a second after the
// change.
TEST_P(WatchChangesTest, BothScreensShowTheNewWatchsPictureTheMenuHalfASecondAfterTheChange) {
    signInToTheHomeScreen();
    ASSERT_TRUE(waitFor([&] { return showsPortrait(homePicture()) && showsPortrait(menuPicture()); }));
    GetParam().before(*this);
    harness.settle();
    GetParam().change(*this);
    // Lets the navigation animation finish, so the home screen is back on top when it is checked.
    harness.advance(ui::Transition::kNavigationDuration);
    ASSERT_EQ(navigation->topViewController(), container);
    if (GetParam().portrait)
        EXPECT_TRUE(waitFor([&] { return showsPortrait(homePicture()); }));
    else
        EXPECT_EQ(shownName(homePicture()), "user_head_normal");
    // The menu's picture must have followed half a second after the change. The home screen's is
    // checked before that.
    harness.advance(0.5);
    if (GetParam().portrait)
        EXPECT_TRUE(waitFor([&] { return showsPortrait(menuPicture()); }));
    else
        EXPECT_EQ(shownName(menuPicture()), "user_head_normal");
    // Opening the menu once more must show the same picture it took on its own.
    openLeftMenu();
    if (GetParam().portrait)
        EXPECT_TRUE(showsPortrait(menuPicture()));
    else
        EXPECT_EQ(shownName(menuPicture()), "user_head_normal");
}

// The demo sign-in starts on the watch with a portrait, which is Lily's, while Tom's has none.
// Choosing Tom loses the picture and choosing Lily back regains it. Releasing the demo's watch
// leaves the one without a picture, and releasing Tom's leaves the one with it.
INSTANTIATE_TEST_SUITE_P(
    Changes, WatchChangesTest,
    ::testing::Values(WatchChange{"ChosenInTheList", [](WatchChangeTest&) {},
                                  [](WatchChangeTest& test) { test.chooseInTheList("Tom"); }, false},
                      WatchChange{"ChosenBack", [](WatchChangeTest& test) { test.chooseInTheList("Tom"); },
                                  [](WatchChangeTest& test) { test.chooseInTheList("Lily"); }, true},
                      WatchChange{"ReleasedForTheWatchWithoutAPicture", [](WatchChangeTest&) {},
                                  [](WatchChangeTest& test) { test.releaseTheCurrentWatch(); }, false},
                      WatchChange{"ReleasedForTheWatchWithAPicture",
                                  [](WatchChangeTest& test) { test.chooseInTheList("Tom"); },
                                  [](WatchChangeTest& test) { test.releaseTheCurrentWatch(); }, true}),
    [](const ::testing::TestParamInfo<WatchChange>& test) { return std::string(test.param.name); });

} // namespace
