// What a person reads on the home screen, once the address of the watch's position has come: the
// time and the whole address, the name and the captions, none of them cut, in each language.

#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/render/testing/CheckedPicture.h"
#include "shell/CenterViewController.h"
#include "shell/tests/HomeScreenStore.h"
#include "shell/tests/HomeScreenTest.h"
#include "widgets/testing/DesignExemptions.h"

#include <gtest/gtest.h>

namespace {

// One UI language per case: the language set on Localization, the phone language code written to
// currentLanguage_phone, and the date text the address line must start with.
struct Wording {
    const char* language;
    // The phone language setting that chooses the date's form ("1": "d MMMM,y").
    const char* phoneLanguage;
    const char* date;
};

// GoogleTest prints a case by its language alone.
void PrintTo(const Wording& wording, std::ostream* out) {
    *out << wording.language;
}

class HomeScreenTextsTest : public HomeScreenTest, public ::testing::WithParamInterface<Wording> {
protected:
    // The font measurer and the language are set before the base SetUp. The phone language is
    // written after the base SetUp has written the sign-in settings. The store is filled here
    // because this test shows its own CenterViewController instead of calling build().
    void SetUp() override {
        ui::render::TextLayout::installAsFontMeasurer();
        core::Localization::setLanguage(GetParam().language);
        HomeScreenTest::SetUp();
        defaults().set("currentLanguage_phone", GetParam().phoneLanguage);
        shell::testing::storeForHomeScreen(watch);
    }

    void TearDown() override {
        // The base TearDown stops polling only through `screen`, which stays empty here, so the
        // local home screen is stopped by this post. runPending delivers the post before the
        // service stops.
        core::NotificationCenter::shared().post("threadExit");
        harness.runPending();
        HomeScreenTest::TearDown();
        core::Localization::setLanguage("en");
    }
};

TEST_P(HomeScreenTextsTest, TheAddressLineAndEveryCaptionAreShownWhole) {
    auto home = std::make_shared<CenterViewController>();
    harness.show(home);
    const std::string road = "深南大道";
    // The road only shows once the address of the stored position has come back from the simulated
    // service.
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return home->addressLabel()->text().find(road) != std::string::npos; }));
    harness.runPending();

    const std::string line = home->addressLabel()->text();
    // The date is followed by two spaces and then the whole address.
    EXPECT_EQ(line, std::string(GetParam().date) + "  广东省深圳市福田区深南大道,市民中心,莲花山公园");
    ui::render::testing::keepTestPicture(*harness.window(), std::string("home_texts_") + GetParam().language,
                                         designExemptions());
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeScreenTextsTest,
                         ::testing::Values(Wording{"en", "1", "30 November,2026 18:00"},
                                           Wording{"zh-Hans", "2", "2026年11月30日 18:00"},
                                           Wording{"zh-Hant", "2", "2026年11月30日 18:00"}),
                         [](const ::testing::TestParamInfo<Wording>& wording) {
                             // Any language other than "en" or "zh-Hans" is named
                             // TraditionalChinese.
                             const std::string language = wording.param.language;
                             return language == "en"        ? std::string("English")
                                    : language == "zh-Hans" ? std::string("SimplifiedChinese")
                                                            : std::string("TraditionalChinese");
                         });

} // namespace
