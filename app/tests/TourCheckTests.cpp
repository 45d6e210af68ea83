#include "app/tour/ScriptCheck.h"
#include "app/tour/TourChecks.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

struct ScriptCase {
    const char* language;
    const char* text;
    bool refused;
};

// Chinese on an English screen, a character only simplified Chinese writes on a traditional one and
// an English sentence on a Chinese one are refused; what the design fixes in Chinese, the simulated
// service's places and what the person typed pass on every screen.
const ScriptCase kScripts[] = {
    {"en", "Watch settings", false},
    {"en", "手表设置", true},
    {"en", "下一步", false},
    {"en", "我的反馈", false},
    {"en", "周一  周三", false},
    {"en", "2026年12月17日 08:30", false},
    {"en", "日本", true},
    {"en", "广东省深圳市福田区深南大道 市民中心", false},
    {"en", "Near 莲花路8号", false},
    {"en", "On my way 3", false},
    {"zh-Hant", "手錶設置", false},
    {"zh-Hant", "設置数据", true},
    {"zh-Hant", "網絡連接失敗", false},
    {"zh-Hant", "为了", true},
    {"zh-Hant", "皇后", false},
    {"zh-Hant", "编辑", false},
    {"zh-Hant", "广东省深圳市福田区莲花路", false},
    {"zh-Hans", "手表设置", false},
    {"zh-Hans", "Changes reach the watch when online", true},
    {"zh-Hant", "Saved", false},
    {"zh-Hans", "Lily", false},
    {"zh-Hans", "GPS 定位", false},
    {"zh-Hans", "On my way 3", false},
};

TEST(ScriptCheckTest, ATextInAnotherScriptThanTheScreensLanguageIsRefused) {
    for (const ScriptCase& shown : kScripts) {
        const auto found = wrongScriptFindings({shown.text}, shown.language, {"On my way 3"});
        EXPECT_EQ(found.size(), shown.refused ? 1u : 0u)
            << shown.language << ": " << shown.text << (found.empty() ? "" : "\n" + found.front());
    }
}

TEST(TourChecksTest, AToastAnotherScreenRaisedIsRefusedAndOneRaisedSinceItOpenedIsNot) {
    ui::testing::Harness harness;
    ui::render::TextLayout::installAsFontMeasurer();
    harness.show(std::make_shared<ui::ViewController>());
    ui::Window& window = *harness.window();
    ui::kit::Toast::show("Saved", 2.0);
    const auto beforeTheScreen = toastsShown(window);
    ASSERT_EQ(beforeTheScreen.size(), 1u);
    const auto stray = strayToastFindings(window, beforeTheScreen);
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_NE(stray.front().find("\"Saved\""), std::string::npos) << stray.front();
    const std::vector<std::string> texts = shownTexts(window);
    EXPECT_NE(std::ranges::find(texts, "Saved"), texts.end());

    ui::kit::Toast::show("Deleted", 2.0);
    EXPECT_TRUE(strayToastFindings(window, beforeTheScreen).empty()) << "the screen's own toast";
    harness.advance(2.5);
    EXPECT_TRUE(toastsShown(window).empty());
}

} // namespace
