#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "service/IFile.h"
#include "shell/CenterViewController.h"
#include "shell/LeftViewController.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/ScreenTest.h"
#include "simulator/SimulatorStore.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPictureWatch = "2001";               // the demo watch with a portrait
constexpr const char* kOtherBindNumber = "860000000000002"; // the demo watch without one

class WatchPictureTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        core::UserSettings::shared().set("currentLanguage_phone", "1");
        const auto bytes =
            core::readFile(simulator::SimulatedService::demoPicturesFolder() / "Head" / "2001.png");
        ASSERT_TRUE(bytes);
        portrait = gfx::Image::fromPNGData(*bytes);
        ASSERT_TRUE(portrait);
    }

    void setPhoto(const std::string& photo) {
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

    bool showsPortrait(const ui::ImageView& view) const {
        const ui::ImagePtr& shown = view.image();
        return shown && shown->name().empty() && shown->pixelWidth() == portrait->pixelWidth() &&
               shown->pixelHeight() == portrait->pixelHeight() &&
               shown->pixelARGB(80, 80) == portrait->pixelARGB(80, 80) &&
               shown->pixelARGB(67, 78) == portrait->pixelARGB(67, 78);
    }
    static std::string shownName(const ui::ImageView& view) {
        return view.image() ? view.image()->name() : "none";
    }
    std::vector<std::string> pictureRequests() const {
        std::vector<std::string> targets;
        for (const auto& request : service.requests()) {
            if (request.target.starts_with(IFile::kGetImage))
                targets.push_back(request.target);
        }
        return targets;
    }
    // Waits until the shared loader has answered for the URL: a request of the test's own for it
    // completes after every earlier one.
    void waitUntilAnswered(const std::string& serverPath) {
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
    EXPECT_EQ(pictureRequests(), std::vector<std::string>{"/IFile/GetImage?path=%2FHead%2F2001.png"})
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
    EXPECT_EQ(harness.findImage("user_head_normal"), &homePicture());
    EXPECT_TRUE(pictureRequests().empty());
}

TEST_F(WatchPictureTest,
       APictureTheFileServerCannotDeliverLeavesThePlaceholderOnTheHomeScreenAndNothingInTheMenu) {
    setPhoto("/Head/missing.png");
    signInToTheHomeScreen();
    waitUntilAnswered("/Head/missing.png");
    EXPECT_EQ(shownName(homePicture()), "user_head_normal");
    EXPECT_EQ(menuPicture().image(), nullptr);
    EXPECT_FALSE(pictureRequests().empty());
}

TEST_F(WatchPictureTest, AfterAChangeOfWatchBothScreensShowTheNewWatchsPicture) {
    signInToTheHomeScreen();
    ASSERT_TRUE(waitFor([&] { return showsPortrait(homePicture()) && showsPortrait(menuPicture()); }));

    core::UserSettings::shared().set("binnumber", kOtherBindNumber);
    core::NotificationCenter::shared().post("changeHeadImage");
    harness.runPending();
    EXPECT_EQ(shownName(homePicture()), "user_head_normal");
    EXPECT_TRUE(showsPortrait(menuPicture())) << "the menu follows half a second later";
    harness.advance(0.5);
    EXPECT_EQ(shownName(menuPicture()), "user_head_normal");
}

} // namespace
