/*
 * Drives the help row of the settings screen and checks the page it pushes. The tests check which
 * picture the page asks the file server for, by watch device type and by screen language. They
 * check that the request was served with no recorded problem, and that the picture fills the width
 * and scrolls only up and down. served() searches the simulator's recorded requests, and
 * openHelp() selects the help row and settles so the pushed screen is on top before it is cast.
 * Further tests cover a watch removed before the row is chosen, and how the configuration derives
 * the help page host.
 */
#include "account/LoginViewController.h"
#include "messages/APPSetViewController.h"
#include "messages/HelpcontetViewController.h"
#include "messages/tests/MessagesTest.h"
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/Paths.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "store/DataManager.h"

#include <algorithm>

namespace {

class HelpPageTest : public MessagesTest {
protected:
    // The language is process-wide, so each test sets it back to English; otherwise a test that
    // switched language would change the query the next test expects.
    void TearDown() override {
        core::Localization::setLanguage("en");
        MessagesTest::TearDown();
    }
    // True when some recorded request has exactly this target and an empty problem; a request that
    // reached the simulator but was marked with a problem does not count.
    bool served(const std::string& target) const {
        const auto requests = service.requests();
        return std::any_of(requests.begin(), requests.end(), [&](const simulator::RecordedRequest& request) {
            return request.target == target && request.problem.empty();
        });
    }
    // Selects the row at APPSetViewController::Help in section 0 and settles so the push
    // completes; the result is null when the top screen is not a help screen, which every caller
    // asserts against.
    std::shared_ptr<HelpcontetViewController> openHelp(APPSetViewController& settings) {
        harness.selectRow(*settings.tableView(), ui::IndexPath{0, APPSetViewController::Help});
        harness.settle();
        return std::dynamic_pointer_cast<HelpcontetViewController>(navigation->topViewController());
    }
};

TEST_F(HelpPageTest, EachWatchFamilyGetsItsOwnPicture) {
    struct Case {
        const char* deviceType;
        const char* picture;
    };
    auto settings = std::dynamic_pointer_cast<APPSetViewController>(openFromRootContainer("showSet"));
    ASSERT_NE(settings, nullptr);
    // Device type "2" gives kK4Picture, while "1" and an empty type both give kK5Picture, so an
    // unset type is checked next to a known one.
    for (const Case& c : {Case{"2", HelpcontetViewController::kK4Picture}, Case{"1", HelpcontetViewController::kK5Picture},
                          Case{"", HelpcontetViewController::kK5Picture}}) {
        SCOPED_TRACE(c.deviceType);
        // The type is written into the favourite_info row of the bound watch, found by binnumber,
        // before each opening, so each new help screen sees the type of its case.
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
            "favourite_info", "DeviceType", std::string(c.deviceType), defaults().string("binnumber"));
        const auto help = openHelp(*settings);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->title(), core::localized("Help_str"));
        // The language stays English here, so every target ends in ?language=en, e.g. kK4Picture
        // followed by ?language=en for type "2".
        const std::string target = std::string(c.picture) + "?language=en";
        EXPECT_EQ(help->webView()->requestedUrl(), "http://" + service.fileServerHost() + target);
        ASSERT_TRUE(waitFor([&] { return !help->webView()->isLoading(); }));
        // served() is checked only once loading has ended, so that the request is already in the
        // recorded list.
        EXPECT_TRUE(served(target));
        ASSERT_NE(help->webView()->image(), nullptr);
        // A width equal to the bounds and a greater height mean the picture was scaled to the
        // view's width and is taller than the view, so it can scroll up and down.
        EXPECT_DOUBLE_EQ(help->webView()->contentSize().width, help->webView()->bounds().width());
        EXPECT_GT(help->webView()->contentSize().height, help->webView()->bounds().height());
        // It scrolls up and down only.
        help->webView()->setContentOffset({30, 100});
        // The offset is set directly, so the scroll callback is called by hand; it must put x back
        // to 0 and leave y at 100.
        help->scrollViewDidScroll(*help->webView());
        EXPECT_DOUBLE_EQ(help->webView()->contentOffset().x, 0);
        EXPECT_DOUBLE_EQ(help->webView()->contentOffset().y, 100);
        // Only the type "2" screen is saved, as the picture named help.
        if (c.deviceType == std::string("2"))
            savePicture("help");
        // Popping without animation and settling brings settings back on top, so the next case can
        // select the row again.
        navigation->popViewController(false);
        harness.settle();
    }
}

// The picture's words are in the language of the screens: each language asks for its own picture,
// which the loader's caches keep apart.
TEST_F(HelpPageTest, ThePictureIsInTheLanguageOfTheScreens) {
    auto settings = std::dynamic_pointer_cast<APPSetViewController>(openFromRootContainer("showSet"));
    ASSERT_NE(settings, nullptr);
    // Only the query changes between languages: kK5Picture with ?language=zh-Hans, then zh-Hant,
    // then en.
    for (const char* language : {"zh-Hans", "zh-Hant", "en"}) {
        SCOPED_TRACE(language);
        core::Localization::setLanguage(language);
        const auto help = openHelp(*settings);
        ASSERT_NE(help, nullptr);
        const std::string target =
            std::string(HelpcontetViewController::kK5Picture) + "?language=" + language;
        EXPECT_EQ(help->webView()->requestedUrl(), "http://" + service.fileServerHost() + target);
        ASSERT_TRUE(waitFor([&] { return !help->webView()->isLoading(); }));
        EXPECT_TRUE(served(target));
        const auto shown = help->webView()->image();
        // The demo help folder holds one file per language, named k5_app_help.<language>.jpg; once
        // decoded, it gives the height the shown image must have.
        const auto file = core::readFile(simulator::SimulatedService::demoHelpFolder() /
                                         ("k5_app_help." + std::string(language) + ".jpg"));
        ASSERT_TRUE(file);
        const auto picture = gfx::decodeImage(*file, 4096);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(picture, nullptr);
        // Matching pixel heights tell the language's own picture apart from the ones opened before
        // it.
        EXPECT_EQ(shown->pixelHeight(), picture->pixelHeight()) << "the picture of this language";
        savePicture(std::string("help_") + language);
        navigation->popViewController(false);
        harness.settle();
    }
}

// The watch the settings were opened for is no longer stored when the help row is chosen.
TEST_F(HelpPageTest, WithoutItsWatchItReturnsToSignInAfterItsPush) {
    auto settings = std::dynamic_pointer_cast<APPSetViewController>(openFromRootContainer("showSet"));
    ASSERT_NE(settings, nullptr);
    // Removing the bound watch's favourite after settings opened leaves the help row working for a
    // watch that is no longer stored.
    ASSERT_TRUE(DataManager::shareInstance().removeFavourite(defaults().string("binnumber")));
    harness.selectRow(*settings->tableView(), ui::IndexPath{0, APPSetViewController::Help});
    // Two settles are needed: the first completes the push of the help screen, and the second lets
    // it return to sign-in, which leaves the login screen as the only controller.
    harness.settle();
    harness.settle();
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_NE(dynamic_cast<LoginViewController*>(navigation->topViewController().get()), nullptr);
}

// helpPageHost() takes the file server's host without its port unless helpPageServer is set, which
// is then used whole with its port. For example, "[::1]:6700" gives "[::1]" with its brackets
// kept, and an address with no port passes through unchanged.
TEST(HelpPictureServerTest, DefaultsToTheFileServersHostOnTheDefaultPort) {
    core::Configuration configuration;
    for (const auto& [fileServer, host] : std::vector<std::pair<std::string, std::string>>{
             {"files.example.com:8080", "files.example.com"}, {"10.0.0.2", "10.0.0.2"}, {"[::1]:6700", "[::1]"}}) {
        configuration.fileServerHost = fileServer;
        EXPECT_EQ(configuration.helpPageHost(), host);
    }
    configuration.helpPageServer = "127.0.0.1:9000";
    EXPECT_EQ(configuration.helpPageHost(), "127.0.0.1:9000");
}

} // namespace
