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
#include "platform/ui/Window.h"
#include "platform/ui/render/TextFit.h"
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
    WatchListImport::resetWatchTables(DataManager::shareInstance(), true);
    DeviceModel k4;
    k4.DeviceID = "2001";
    k4.BindNumber = "860000000000001";
    k4.DeviceType = "2";
    k4.CurrentFirmware = "K4_V1.0.0";
    k4.DeviceModelID = "1111011101";
    ASSERT_TRUE(DataManager::shareInstance().addFavourite(k4));
    defaults().set("binnumber", "860000000000001");

    const std::vector<std::pair<const char*, std::function<std::shared_ptr<ui::ViewController>()>>> screens{
        {"reg", [] { return std::make_shared<ResignOneViewController>(); }},
        {"get_code", [] { return std::make_shared<ResignTwoViewController>(); }},
        {"reg_suc", [] { return std::make_shared<ResignThreeViewController>(); }},
        {"forget_password", [] { return std::make_shared<ForgetOneViewController>(); }},
        {"get_password", [] { return std::make_shared<ForgetTwoViewController>(); }},
        {"change_pwd", [] { return std::make_shared<ChangePasswordViewController>(); }},
        {"about_watch_k4", [] { return std::make_shared<AboutWatchViewController>(); }},
    };
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        core::Localization::setLanguage(language);
        for (const auto& [title, make] : screens) {
            auto screen = make();
            screen->setTitle(core::localized(title));
            push(screen);
            const auto expectWhole = [&, title = title] {
                for (const auto& cut : ui::render::cutTexts(*harness.window()))
                    ADD_FAILURE() << language << ", " << title << ": \"" << cut.text << "\" needs "
                                  << cut.needed.width << " by " << cut.needed.height << " in "
                                  << cut.room.width << " by " << cut.room.height;
            };
            expectWhole();
            // The recovery's code button counting down, then offering a new code.
            if (std::string(title) == "get_password") {
                for (const double seconds : {1.0, 60.0}) {
                    harness.advance(seconds);
                    expectWhole();
                }
            }
            if (std::string(language) == "zh-Hans")
                savePicture(std::string(title) + "_zh-Hans");
            navigation->popToRootViewController(false);
            harness.settle();
        }
    }
}

} // namespace
