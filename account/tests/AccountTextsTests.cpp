/*
 * Picture tests of the account screens in English and both Chinese scripts, with texts measured by
 * TextLayout's fonts. One test pushes each screen per language and saves its picture, plus the
 * recovery screen's code countdown; another raises the keyboard on the two code forms and checks
 * they rise and stay between bar and keys; a third checks that phone-number fields bring up the
 * number pad. Each screen is pushed onto the sign-in root and popped back before the next.
 */
#include "account/AboutWatchViewController.h"
#include "account/ChangePasswordViewController.h"
#include "account/ForgetOneViewController.h"
#include "account/ForgetTwoViewController.h"
#include "account/ResignOneViewController.h"
#include "account/ResignThreeViewController.h"
#include "account/ResignTwoViewController.h"
#include "account/WatchListImport.h"
#include "account/tests/AccountScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/TextLayout.h"
#include "store/DataManager.h"

#include <functional>

namespace {

using AccountTextsTest = AccountScreenTest;

// Every text of the account's screens whole in the fonts that draw it, in each language, with the
// K4 wording of the watch information too.
TEST_F(AccountTextsTest, EveryScreenShowsItsTextsWholeInEachLanguage) {
    ui::render::TextLayout::installAsFontMeasurer();
    defaults().set("phoneNum", kDemoAccount);
    // Seeds one watch of device type 2 and makes it current through binnumber, for the about
    // screen below, which is built with an empty WatchArgument.
    WatchListImport::resetWatchTables(DataManager::shareInstance(), true);
    DeviceModel k4;
    k4.DeviceID = "2001";
    k4.BindNumber = "860000000000001";
    k4.DeviceType = "2";
    k4.CurrentFirmware = "K4_V1.0.0";
    k4.DeviceModelID = "1111011101";
    ASSERT_TRUE(DataManager::shareInstance().addFavourite(k4));
    defaults().set("binnumber", "860000000000001");

    // Each title is both the localization key for the screen's title and the start of its picture
    // name; the factories build a fresh screen for every language.
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<ui::ViewController>()>>> screens{
        {"reg", [] { return std::make_shared<ResignOneViewController>(); }},
        {"get_code", [] { return std::make_shared<ResignTwoViewController>(); }},
        {"reg_suc", [] { return std::make_shared<ResignThreeViewController>(); }},
        {"forget_password", [] { return std::make_shared<ForgetOneViewController>(); }},
        {"get_password", [] { return std::make_shared<ForgetTwoViewController>(); }},
        {"change_pwd", [] { return std::make_shared<ChangePasswordViewController>(); }},
        {"about_watch_k4", [] { return std::make_shared<AboutWatchViewController>(WatchArgument{}); }},
    };
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        core::Localization::setLanguage(language);
        for (const auto& [title, make] : screens) {
            auto screen = make();
            screen->setTitle(core::localized(title));
            push(screen);
            // For example 'reg_zh-Hans' or 'about_watch_k4_en'.
            const std::string name = std::string(title) + "_" + language;
            savePicture(name);
            // The recovery's code button counting down, then offering a new code.
            if (std::string(title) == "get_password") {
                // The advances add up: the picture named '_after_60s' is taken 61 seconds after
                // the screen appeared.
                for (const int seconds : {1, 60}) {
                    harness.advance(seconds);
                    savePicture(name + "_after_" + std::to_string(seconds) + "s");
                }
            }
            navigation->popToRootViewController(false);
            harness.settle();
        }
    }
}

// Raised with the keyboard, each form that follows it keeps its fields whole between the navigation
// bar and the keys, in each language.
TEST_F(AccountTextsTest, EveryFormThatFollowsTheKeyboardStaysWholeWhenRaised) {
    ui::render::TextLayout::installAsFontMeasurer();
    defaults().set("phoneNum", kDemoAccount);
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<ui::ViewController>()>>> forms{
        {"get_code", [] { return std::make_shared<ResignTwoViewController>(); }},
        {"get_password", [] { return std::make_shared<ForgetTwoViewController>(); }},
    };
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        core::Localization::setLanguage(language);
        for (const auto& [title, make] : forms) {
            SCOPED_TRACE(std::string(title) + " " + language);
            auto screen = make();
            screen->setTitle(core::localized(title));
            push(screen);
            // Taken after the push settles; tapping the first text field found must lift the view,
            // so its y becomes smaller.
            const double resting = screen->view()->frame().y();
            harness.tap(*harness.find<ui::TextField>(screen->view().get()));
            harness.settle();
            EXPECT_LT(screen->view()->frame().y(), resting) << "the form rose";
            expectFieldsBetweenBarAndKeyboard(*screen->view());
            savePicture(std::string(title) + "_raised_" + language);
            // Ends editing before popping so the keyboard is down when the next form appears.
            screen->view()->endEditing(true);
            navigation->popToRootViewController(false);
            harness.settle();
        }
    }
}

// A phone-number field brings up the keys for a number, as the window and its picture show them.
TEST_F(AccountTextsTest, PhoneNumberFieldsBringUpTheKeysForANumber) {
    ui::render::TextLayout::installAsFontMeasurer();
    // Each screen is built once and shared by its cases, so the registration screen is pushed
    // twice and its two phone fields are reached through the captured pointer.
    const auto registration = std::make_shared<ResignOneViewController>();
    const auto recovery = std::make_shared<ForgetOneViewController>();
    const struct {
        const char* name;
        std::shared_ptr<ui::ViewController> screen;
        std::function<ui::TextField&()> field;
        ui::KeyboardType keys;
    } cases[] = {
        {"reg_number", registration,
         [&]() -> ui::TextField& { return *registration->phoneNumberTextField(); },
         ui::KeyboardType::NumberPad},
        {"reg_number_again", registration,
         [&]() -> ui::TextField& { return *registration->phoneNumberTwoTextField(); },
         ui::KeyboardType::NumberPad},
        {"forget_password_number", recovery,
         [&]() -> ui::TextField& { return *recovery->phoneNumberTextField(); }, ui::KeyboardType::NumberPad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        push(c.screen);
        harness.tap(c.field());
        harness.settle();
        // Stops the test when no keyboard came up, since the type check and picture would then
        // mean nothing.
        ASSERT_TRUE(ui::Keyboard::isVisible());
        EXPECT_EQ(ui::Keyboard::type(), c.keys);
        savePicture(std::string(c.name) + "_keyboard");
        c.screen->view()->endEditing(true);
        navigation->popToRootViewController(false);
        harness.settle();
    }
}

} // namespace
