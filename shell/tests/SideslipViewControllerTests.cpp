/*
 * Tests of the sign-in's root container, a home screen with a left and a right menu beside it.
 * Each test starts signed in as the demo account with the container on top of the sign-in screen.
 * The menu's open state shows in two places, the "showLeft" user setting and the home view's
 * transform and frame, and the tests check both. They drive the container by gestures, taps, row
 * selections and notifications posted to the shared centre. They read what followed from the
 * navigation stack, the opened URLs and the simulator's recorded requests.
 */
#include "account/AboutWatchViewController.h"
#include "account/BabyListViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "location/ElectronicViewController.h"
#include "location/HistoryViewController.h"
#include "messages/APPSetViewController.h"
#include "messages/PhotoViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/device/UrlOpener.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/TextLayout.h"
#include "settings/BookViewController.h"
#include "settings/FriendListViewController.h"
#include "settings/HealthViewController.h"
#include "settings/WatchSetViewController.h"
#include "shell/CenterViewController.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/ScreenRoutes.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/PostedNotifications.h"
#include "shell/tests/ScreenTest.h"
#include "store/DataManager.h"

#include <functional>
#include <typeinfo>

namespace {

class SideslipViewControllerTest : public ScreenTest {
protected:
    // The language setting is set before sign-in, and the URL opener is emptied, so each test's
    // dialling checks see only its own taps.
    void SetUp() override {
        ScreenTest::SetUp();
        defaults().set("currentLanguage_phone", "1");
        device::UrlOpener::shared().reset();
        login = showSignIn();
        signInAsDemo();
        // After the demo sign-in the container is the top screen, one above the sign-in screen, so
        // the stack holds two screens before any test pushes more.
        container = std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController());
        ASSERT_NE(container, nullptr);
    }

    // The home screen's view; it is the view the menu shrinks and moves aside, so its transform
    // and frame tell whether the menu is open.
    ui::View& mainView() { return *container->mainControl()->view(); }
    // A tap on a visible part of the home screen where none of its controls is.
    void tapHomeScreen() {
        // Scans a grid, x from 260 to 311 in steps of 5 and y from 100 to 490 in steps of 10, near
        // the window's right edge. Part of the home screen still shows there while the left menu
        // is open, and all of it while the menu is closed. It taps the first point found.
        for (double y = 100; y < 500; y += 10) {
            for (double x = 260; x < 316; x += 5) {
                ui::View* hit = harness.window()->hitTest({x, y});
                bool onControl = false;
                // Walks from the hit view up its superviews, the hit view included, so a label
                // inside a button still counts as on a control.
                for (ui::View* view = hit; view; view = view->superviewPointer())
                    onControl = onControl || dynamic_cast<ui::Control*>(view);
                if (hit && hit->isDescendantOf(&mainView()) && !onControl) {
                    harness.tapAt({x, y});
                    return;
                }
                // A point hitting the home view itself is free of controls by itself.
                if (hit == &mainView()) {
                    harness.tapAt({x, y});
                    return;
                }
            }
        }
        // Reached only when no point of the grid is free; the test then fails instead of tapping
        // somewhere else.
        FAIL() << "no free place on the home screen";
    }

    std::shared_ptr<LoginViewController> login;
    std::shared_ptr<SideslipViewController> container;
};

// A pan of 4 points leaves the menu closed, and a pan of 6 points opens it, so the threshold lies
// between them.
TEST_F(SideslipViewControllerTest, PansOpenTheLeftMenuPastTheThreshold) {
    harness.pan(mainView(), {100, 300}, {104, 300});
    harness.settle();
    // Below the threshold nothing is kept: scalef stays 0, the setting stays "0", and the home
    // view is not transformed.
    EXPECT_DOUBLE_EQ(container->scalef(), 0);
    EXPECT_EQ(defaults().string("showLeft"), "0");
    EXPECT_TRUE(mainView().transform().isIdentity());

    harness.pan(mainView(), {100, 300}, {106, 300});
    harness.settle();
    // Opened by a pan, the container holds scalef 3 and shrinks the home view to 0.8, centred at x
    // 380. The left menu shows and the right one stays hidden.
    EXPECT_DOUBLE_EQ(container->scalef(), 3);
    EXPECT_EQ(defaults().string("showLeft"), "1");
    EXPECT_DOUBLE_EQ(mainView().transform().a, 0.8);
    EXPECT_DOUBLE_EQ(mainView().center().x, 380);
    EXPECT_FALSE(container->leftControl()->view()->isHidden());
    EXPECT_TRUE(container->righControl()->view()->isHidden());

    // A tap on the visible part of the home screen closes the menu and puts the home view back at
    // x 0 with no transform.
    tapHomeScreen();
    harness.settle();
    EXPECT_EQ(defaults().string("showLeft"), "0");
    EXPECT_TRUE(mainView().transform().isIdentity());
    EXPECT_DOUBLE_EQ(mainView().frame().x(), 0);
}

// Opened by notification instead of a pan, scalef stays 0, and the home view keeps its vertical
// centre at half the 568-point height.
TEST_F(SideslipViewControllerTest, ShowLeftOpensAndATapCloses) {
    core::NotificationCenter::shared().post("showLeft");
    harness.settle();
    EXPECT_EQ(defaults().string("showLeft"), "1");
    EXPECT_DOUBLE_EQ(container->scalef(), 0);
    EXPECT_DOUBLE_EQ(mainView().center().y, 568.0 / 2);

    tapHomeScreen();
    harness.settle();
    EXPECT_EQ(defaults().string("showLeft"), "0");
    EXPECT_DOUBLE_EQ(mainView().frame().width(), container->view()->frame().width());
}

// While the menu is open the home screen beside it is only a place to close it: a tap on any of its
// controls that shows on the screen closes the menu and does nothing of its own (no sheet, alert,
// screen, dialling or notification). The controls are every control in the home screen's view tree
// whose centre lies on the screen while the menu is open, found by a search of that tree (the menu,
// call, phone and watch buttons today), so that a button added later is tapped too.
TEST_F(SideslipViewControllerTest, ATapOnTheHomeScreenBesideTheOpenMenuOnlyClosesIt) {
    // Each control is listed from the home view's tree while the menu is open, so the centres
    // found are those showing beside the menu.
    core::NotificationCenter::shared().post("showLeft");
    harness.settle();
    std::vector<std::string> shownControls;
    std::vector<ui::Point> centres;
    for (ui::Control* control : harness.findAll<ui::Control>(&mainView())) {
        // Converting to a nil view gives window coordinates. These are the ones the window's
        // bounds and tapAt use.
        const ui::Point centre =
            control->convertPointToView({control->bounds().midX(), control->bounds().midY()}, nullptr);
        if (!harness.window()->bounds().contains(centre))
            continue;
        const auto* button = dynamic_cast<ui::Button*>(control);
        const auto image = button ? button->imageForState(ui::ControlStateNormal) : nullptr;
        // A trace name for each control: its normal image's name when it is a button with an
        // image, otherwise its type's name.
        shownControls.push_back(image ? image->name() : typeid(*control).name());
        centres.push_back(centre);
    }
    ASSERT_GE(centres.size(), 4u) << "the menu, call, phone and watch buttons show beside the menu";
    // Every notification that would mean a control acted: the menu and call routes, the add, pop
    // and edit routes, and each route ScreenRoutes pushes.
    std::vector<std::string> routes{"showLeft", "showTelPhone", "showAddView", "poptoroot", "showEditHeadAndName"};
    for (const ScreenRoute& route : ScreenRoutes::pushed())
        routes.push_back(route.notification);

    for (std::size_t i = 0; i < centres.size(); ++i) {
        SCOPED_TRACE(shownControls[i]);
        // Each tap closes the menu, so it is opened again before every tap and checked as open.
        core::NotificationCenter::shared().post("showLeft");
        harness.settle();
        ASSERT_EQ(defaults().string("showLeft"), "1");
        // Built anew for each tap so that it holds only the route notifications posted from here
        // on.
        const shell::testing::PostedNotifications posted(routes);
        harness.tapAt(centres[i]);
        harness.settle();
        EXPECT_EQ(defaults().string("showLeft"), "0");
        EXPECT_TRUE(mainView().transform().isIdentity());
        EXPECT_EQ(mainView().frame(), container->view()->bounds());
        EXPECT_EQ(harness.actionSheet(), nullptr);
        EXPECT_EQ(harness.alert(), nullptr);
        EXPECT_EQ(navigation->topViewController(), container);
        // The streamed message is evaluated only when the check fails, that is when names() is not
        // empty, so front() has an element.
        EXPECT_TRUE(posted.names().empty()) << posted.names().front();
        EXPECT_TRUE(device::UrlOpener::shared().opened().empty());
    }
    // Closed again, the home screen's buttons take their taps.
    harness.tap(*harness.findImage("home_call"));
    EXPECT_NE(harness.actionSheet(), nullptr);
    harness.cancelActionSheet();
}

// The open left menu as a person reads it: the switch caption and every row's text whole, for a
// watch and for a K4 device, in each language. Each picture is of a root container made for its
// case, as a sign-in in that language makes it for that watch, and shows the case's wording.
TEST_F(SideslipViewControllerTest, TheOpenLeftMenuShowsEveryTextWhole) {
    struct Language {
        const char* name;
        const char* code;
    };
    // Text is measured by real layout from here on, so a clipped caption shows in the pictures and
    // in the checks.
    ui::render::TextLayout::installAsFontMeasurer();
    // The current watch's bind number, the row whose device type each case rewrites. It is empty
    // when the setting is unset.
    const std::string watch = defaults().string("binnumber").value_or("");
    for (const Language language :
         {Language{"en", "1"}, Language{"zh-Hans", "2"}, Language{"zh-Hant", "3"}}) {
        for (const bool k4 : {false, true}) {
            SCOPED_TRACE(std::string(language.name) + (k4 ? " K4" : ""));
            core::Localization::setLanguage(language.name);
            defaults().set("currentLanguage_phone", language.code);
            // DeviceType "2" stands for the K4 case and "1" for the watch case. It is stored
            // before the container is made, so the container reads it as a sign-in would.
            ASSERT_TRUE(DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
                "favourite_info", "DeviceType", k4 ? "2" : "1", watch));
            // A fresh signed-in container for each case is pushed above the fixture's, so its menu
            // is built for the language and device type just set.
            const auto shown = SideslipViewController::makeSignedIn();
            navigation->pushViewController(shown, false);
            harness.settle();
            core::NotificationCenter::shared().post("showLeft");
            harness.settle();
            ui::View* menu = shown->leftControl()->view().get();
            EXPECT_NE(harness.findText(core::localized(k4 ? "change_watch_k4" : "change_watch"), menu),
                      nullptr);
            EXPECT_NE(harness.findText(core::localized(k4 ? "watch_setting_k4" : "watch_setting"), menu),
                      nullptr);
            // The fare row must show exactly when the language is not English, in either wording.
            EXPECT_EQ(harness.findText(core::localized("watch_fare"), menu) != nullptr ||
                          harness.findText(core::localized("watch_fare_k4"), menu) != nullptr,
                      std::string(language.name) != "en")
                << "the fare's row shows in Chinese only";
            // Pictures are named per case, for example "left_menu_zh-Hans_k4".
            savePicture(std::string("left_menu_") + language.name + (k4 ? "_k4" : ""));
            // Popping returns to the fixture's container before the next case makes another.
            navigation->popViewController(false);
            harness.settle();
        }
    }
    // The language is global, so it is put back to English for the tests that run after this one.
    core::Localization::setLanguage("en");
}

TEST_F(SideslipViewControllerTest, EveryLeftMenuRowOpensItsScreenWithItsTitle) {
    struct Row {
        const std::type_info& screen;
        const char* title;
    };
    // Row order is the table's order: the entry at index i is the screen and title key the i-th
    // row must open.
    const std::vector<Row> rows{{typeid(BabyListViewController), "babyinfo"},
                                {typeid(WatchSetViewController), "watch_setting"},
                                {typeid(HealthViewController), "health_management"},
                                {typeid(AboutWatchViewController), "about_watch"},
                                {typeid(BookViewController), "mail_list"},
                                {typeid(ElectronicViewController), "fence"},
                                {typeid(HistoryViewController), "history_track"},
                                {typeid(PhotoViewController), "watch_album"},
                                {typeid(APPSetViewController), "setting"}};
    ui::TableView& table = *container->leftControl()->tableView();
    // The table has exactly one row per entry, so a row added or removed fails here before any row
    // is selected.
    ASSERT_EQ(table.numberOfRowsInSection(0), static_cast<int>(rows.size()));

    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows[row].title);
        core::NotificationCenter::shared().post("showLeft"); // closed again on coming back
        harness.settle();
        harness.selectRow(table, {0, static_cast<int>(row)});
        harness.settle();
        const auto top = navigation->topViewController();
        // Three screens: the sign-in, the container and the screen the row opened.
        ASSERT_EQ(navigation->viewControllers().size(), 3u);
        EXPECT_EQ(typeid(*top), rows[row].screen);
        EXPECT_EQ(top->title(), core::localized(rows[row].title));
        navigation->popViewController(false);
        harness.settle();
    }
}

// Whatever the menu opened, the home screen the parent comes back to fills the screen again: its
// buttons are where they were, and the next tap reaches the one tapped (here the map type).
TEST_F(SideslipViewControllerTest, ComingBackFromWhatTheLeftMenuOpenedLeavesTheMenuClosed) {
    struct Opening {
        const char* name;
        std::function<void(ui::testing::Harness&)> open;
    };
    // Each row is opened by tapping its localized text and each button by its image, as a person
    // would. The keys here are those the menu shows.
    const auto row = [](const char* key) {
        return [key](ui::testing::Harness& person) { person.tap(core::localized(key)); };
    };
    const auto button = [](const char* image) {
        return [image](ui::testing::Harness& person) { person.tap(*person.findImage(image)); };
    };
    const std::vector<Opening> openings{{"babyinfo", row("babyinfo")},
                                        {"watch_setting", row("watch_setting")},
                                        {"health_management", row("health_management")},
                                        {"about_watch", row("about_watch")},
                                        {"mail_list", row("mail_list")},
                                        {"fence", row("fence")},
                                        {"history_track", row("history_track")},
                                        {"watch_album", row("watch_album")},
                                        {"APP_setting", row("APP_setting")},
                                        {"the watch list", button("left_switch_watch")},
                                        {"the scanner", button("left_add_watch")}};
    // Every opening starts from the home screen's menu button and ends with the back button, so it
    // is the container's own return path that is checked.
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        harness.tap(*harness.findImage("home_menu"));
        harness.settle();
        ASSERT_EQ(defaults().string("showLeft"), "1");
        opening.open(harness);
        harness.settle();
        ASSERT_EQ(navigation->viewControllers().size(), 3u);
        harness.tap(*harness.findImage("back_normal"));
        harness.settle();
        ASSERT_EQ(navigation->topViewController(), container);
        EXPECT_TRUE(mainView().transform().isIdentity());
        EXPECT_EQ(mainView().frame(), container->view()->bounds());
        EXPECT_EQ(defaults().string("showLeft"), "0");
        // The map type button shows one of two images and swaps to the other when tapped. The test
        // finds the image shown now, taps it, and then expects the other image, which proves the
        // tap reached the button.
        const std::string shown = harness.findImage("satellite_maps") ? "satellite_maps" : "planar_map";
        ASSERT_NO_THROW(harness.tap(*harness.findImage(shown)));
        EXPECT_NE(harness.findImage(shown == "satellite_maps" ? "planar_map" : "satellite_maps"), nullptr)
            << "the map type button took the tap";
    }
}

TEST_F(SideslipViewControllerTest, TheMenusPostTheirNotifications) {
    std::vector<std::string> posted;
    // A token that the observers below are registered under.
    auto owner = std::make_shared<int>(0);
    for (const char* name : {"selectBaby", "showAddView", "showSet", "showBook", "showWatchPhone",
                             "showMessageRecord", "showProblem"}) {
        core::NotificationCenter::shared().addObserver(
            owner, name, [&posted, name](const core::Notification&) { posted.emplace_back(name); });
    }
    // Calls the menus' actions directly, without taps. The posted names must arrive in this call
    // order, one for each action.
    container->leftControl()->selectBaby();
    container->leftControl()->addWatch();
    const auto& right = container->righControl();
    right->showSettAction();
    right->showBookView();
    right->showWatchPhone();
    right->showMessage();
    right->showProblem();
    harness.settle();
    EXPECT_EQ(posted, (std::vector<std::string>{"selectBaby", "showAddView", "showSet", "showBook",
                                                "showWatchPhone", "showMessageRecord", "showProblem"}));
    // Opening the scanner for a further watch.
    EXPECT_TRUE(
        std::any_of(navigation->viewControllers().begin(), navigation->viewControllers().end(),
                    [](const auto& screen) { return dynamic_cast<QRCodeViewController*>(screen.get()); }));
}

TEST_F(SideslipViewControllerTest, TheK4FamilyTakesTheSecondTitle) {
    // deviceModelType 1 chooses the K4 title for the watch settings. Setting it to 0 first and
    // then opening the album checks that the album keeps its plain title. The screens are left
    // pushed.
    defaults().set("deviceModelType", 1);
    core::NotificationCenter::shared().post("showWatchSet");
    harness.settle();
    EXPECT_EQ(navigation->topViewController()->title(), core::localized("watch_setting_k4"));
    defaults().set("deviceModelType", 0);
    core::NotificationCenter::shared().post("showPhotoView");
    harness.settle();
    EXPECT_EQ(navigation->topViewController()->title(), core::localized("watch_album"));
}

// No menu posts it yet; the container opens the watch's friends on it all the same.
TEST_F(SideslipViewControllerTest, TheFriendListOpensOnItsNotificationWithItsTitle) {
    // Each language pushes the friend list and pops it again, so the stack is back at the
    // container for the next one.
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        core::Localization::setLanguage(language);
        core::NotificationCenter::shared().post("showFriendList");
        harness.settle();
        const auto top = navigation->topViewController();
        ASSERT_NE(dynamic_cast<FriendListViewController*>(top.get()), nullptr) << language;
        EXPECT_EQ(top->title(), core::localized("Watch_FriendList"));
        // The title differs from its key, so the language has a text for it.
        EXPECT_NE(top->title(), "Watch_FriendList") << language << " has no text for the title";
        navigation->popViewController(false);
        harness.settle();
    }
    core::Localization::setLanguage("en");
}

TEST_F(SideslipViewControllerTest, PoptorootReturnsToSignInFromAnyDepth) {
    // Posting both in turn pushes two screens above the container, which gives four screens in
    // all.
    core::NotificationCenter::shared().post("showBook");
    core::NotificationCenter::shared().post("showAudio");
    harness.settle();
    ASSERT_EQ(navigation->viewControllers().size(), 4u);
    // Pops down to the first screen, the fixture's sign-in screen, whatever lies above it.
    core::NotificationCenter::shared().post("poptoroot");
    harness.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), login);
}

TEST_F(SideslipViewControllerTest, TheCallButtonDialsTheNumberThatTelTypeChooses) {
    // The first post dials with the telType the sign-in left. The second post, with telType "1"
    // and PhoneCornet "661" stored for that bind number, dials "tel:661". The opener keeps both in
    // order.
    core::NotificationCenter::shared().post("showTelPhone");
    defaults().set("telType", "1");
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "PhoneCornet", "661",
                                                                   "860000000000001");
    core::NotificationCenter::shared().post("showTelPhone");
    EXPECT_EQ(device::UrlOpener::shared().opened(), (std::vector<std::string>{"tel:13700000001", "tel:661"}));
}

TEST_F(SideslipViewControllerTest, TheRightMenuDotsFollowTheCounts) {
    const auto& right = container->righControl();
    // The message dot shows for a positive count and hides for 0.
    core::NotificationCenter::shared().post("refreshMessage", 3LL);
    EXPECT_FALSE(right->messageCircle()->isHidden());
    core::NotificationCenter::shared().post("refreshMessage", 0LL);
    EXPECT_TRUE(right->messageCircle()->isHidden());
    // The SMS dot takes a count as a string or as a number. "2" shows it and -1 hides it.
    core::NotificationCenter::shared().post("refreshSMS", std::string("2"));
    EXPECT_FALSE(right->SMSCircle()->isHidden());
    core::NotificationCenter::shared().post("refreshSMS", -1LL);
    EXPECT_TRUE(right->SMSCircle()->isHidden());
}

} // namespace

namespace {

// The number of home polls, the recorded "GetNotification" requests, the simulator has received so
// far.
std::size_t polls(const simulator::SimulatedService& service) {
    std::size_t count = 0;
    for (const auto& request : service.requests())
        count += request.action == "GetNotification" ? 1 : 0;
    return count;
}

TEST_F(SideslipViewControllerTest, SigningInTwiceLeavesOnePollRunning) {
    // Back at the sign-in screen the first container is gone from the stack, and a second sign-in
    // makes another.
    core::NotificationCenter::shared().post("poptoroot");
    harness.settle();
    ASSERT_EQ(navigation->topViewController(), login);
    signInAsDemo();

    const std::size_t before = polls(service);
    // Five seconds of virtual time, in which the test expects exactly one poll. It is exactly one
    // whether the first container's poll stopped or both merged.
    harness.advance(5.0);
    ASSERT_TRUE(waitFor([&] { return polls(service) >= before + 1; }));
    // A second poll would have asked at the same instant: its request would have arrived by now.
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(polls(service), before + 1);
}

} // namespace
