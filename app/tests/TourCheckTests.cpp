#include "account/EditHeadAndNameViewController.h"
#include "app/tour/ScriptCheck.h"
#include "app/tour/TourChecks.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/testing/Harness.h"
#include "widgets/PulseSpinnerView.h"

#include <gtest/gtest.h>

namespace {

struct ScriptCase {
    const char* language;
    const char* text;
    // The Chinese the screen shown fixes.
    FixedChinese fixed;
    bool refused;
};

const FixedChinese kNone{};
const FixedChinese kRelationScreen{{"下一步"}};
const FixedChinese kFeedbackScreen{{"请在这里输入文字...", "我的反馈"}};
const FixedChinese kAlarmScreen{{"周一  ", "周二  ", "周三  ", "周四  ", "周五  ", "周六  ", "周日"}};
const FixedChinese kPhotoScreen{{"来源: ", "时间: "}};
const FixedChinese kMyFeedbackScreen{{"编辑", "完成", "暂无数据", "删除成功"}};
const FixedChinese kHomeScreen{{}, true};

// Chinese on an English screen, a character only one of the two Chinese scripts writes on a screen
// of the other, and an English sentence on a Chinese one are refused; what the shown screen's design
// fixes in Chinese passes there (exactly as fixed) and nowhere else; the simulated service's places
// and what the person typed pass on every screen.
const ScriptCase kScripts[] = {
    {"en", "Watch settings", kNone, false},
    {"en", "手表设置", kNone, true},
    {"en", "下一步", kRelationScreen, false},
    {"en", "下一步", kNone, true},
    {"en", "我的反馈", kFeedbackScreen, false},
    {"en", "我的反馈", kRelationScreen, true},
    {"en", "周一  周三  ", kAlarmScreen, false},
    {"en", "周六", kNone, true},
    {"en", "2026年12月17日 08:30", kHomeScreen, false},
    {"en", "2026年12月17日 08:30", kNone, true},
    {"en", "日本", kNone, true},
    {"en", "广东省深圳市福田区深南大道 市民中心", kNone, false},
    {"en", "Near 莲花路8号", kNone, false},
    {"en", "Room 5号", kNone, true},
    {"en", "On my way 3", kNone, false},
    {"zh-Hant", "手錶設置", kNone, false},
    {"zh-Hant", "設置数据", kNone, true},
    {"zh-Hant", "網絡連接失敗", kNone, false},
    {"zh-Hant", "为了", kNone, true},
    {"zh-Hant", "皇后", kNone, false},
    {"zh-Hant", "编辑", kMyFeedbackScreen, false},
    {"zh-Hant", "编辑资料", kNone, true},
    {"zh-Hant", "时间设置", kPhotoScreen, true},
    {"zh-Hant", "来源: 花园小学", kPhotoScreen, false},
    {"zh-Hant", "学校地址", kNone, true},
    {"zh-Hant", "广东省深圳市福田区莲花路", kNone, false},
    {"zh-Hans", "手表设置", kNone, false},
    {"zh-Hans", "時間設置", kNone, true},
    {"zh-Hans", "手錶", kNone, true},
    {"zh-Hans", "Changes reach the watch when online", kNone, true},
    {"zh-Hant", "Saved", kNone, false},
    {"zh-Hans", "Lily", kNone, false},
    {"zh-Hans", "GPS 定位", kNone, false},
    {"zh-Hans", "On my way 3", kNone, false},
};

TEST(ScriptCheckTest, ATextInAnotherScriptThanTheScreensLanguageIsRefused) {
    for (const ScriptCase& shown : kScripts) {
        const auto found = wrongScriptFindings({shown.text}, shown.language, {"On my way 3"}, shown.fixed);
        EXPECT_EQ(found.size(), shown.refused ? 1u : 0u)
            << shown.language << ": " << shown.text << (found.empty() ? "" : "\n" + found.front());
    }
}

// The fixed Chinese is the shown screen's: the top of the navigation stack, not a screen beneath it.
TEST(ScriptCheckTest, TheFixedChineseIsThatOfTheScreenOnTop) {
    ui::testing::Harness harness;
    const auto stack = harness.showInNavigation(std::make_shared<ui::ViewController>());
    EXPECT_TRUE(fixedChineseShownIn(*harness.window()).texts.empty());
    stack->pushViewController(std::make_shared<EditHeadAndNameViewController>(RelationStep{1}), false);
    harness.settle();
    EXPECT_EQ(fixedChineseShownIn(*harness.window()).texts, std::vector<std::string>{"下一步"});
    stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    harness.settle();
    EXPECT_TRUE(fixedChineseShownIn(*harness.window()).texts.empty());
}

// A spinner that has just started pulses from nothing: it runs before the picture shows it.
TEST(TourChecksTest, WhatAStepClaimsVisibleIsLookedForInThePicture) {
    ui::testing::Harness harness;
    const auto screen = std::make_shared<ui::ViewController>();
    harness.show(screen);
    auto spinner = std::make_shared<PulseSpinnerView>(ui::Rect{140, 260, 0, 0});
    screen->view()->addSubview(spinner);
    ui::Window& window = *harness.window();
    EXPECT_FALSE(drawnInPicture(window, *spinner)) << "stopped, it is hidden";
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(drawnInPicture(window, *spinner)) << "its circles start at scale 0";
    harness.advance(0.5);
    EXPECT_TRUE(drawnInPicture(window, *spinner));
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
