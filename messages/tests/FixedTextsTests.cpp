#include "messages/AudioViewController.h"
#include "messages/tests/MessagesTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/AssociationRequest.h"
#include "settings/AlarmValues.h"

#include <any>
#include <functional>

// Some texts are fixed in Chinese: the screens show them as they are whatever the language of the
// tables. The alarms' weekday names are keys in Chinese, which each table gives its own text.

namespace {

struct Language {
    const char* name;
    const char* table;
    // The stored days 1 to 7 as the alarm list names them.
    const char* listedDays;
};

class FixedTextsTest : public MessagesTest, public ::testing::WithParamInterface<Language> {
protected:
    void TearDown() override {
        core::Localization::setLanguage("en");
        MessagesTest::TearDown();
    }
};

TEST_P(FixedTextsTest, TheTextsFixedInChineseShowAsTheyAreInEveryLanguage) {
    core::Localization::setLanguage(GetParam().table);
    // A photo whose address arrives while the album is open: its preview names the source so.
    service.setResultText("GetDevicePhoto", std::string(R"({"Code":1,"List":[{"DevicePhotoId":"41",
        "DeviceID":"2001","Source":"watch","Latitude":"22.5431","Longitude":"114.0579",
        "Path":"/Photo/41.jpg","CreateTime":"2026/12/16 08:00:00"}]})"));
    // Each screen as the root container opens it, what a person does there, and where the text shows.
    const auto nothing = [] {};
    const auto title = [&](const char* text) { return harness.findTitle(text); };
    const struct {
        const char* route;
        std::function<void()> step;
        const char* text;
        std::function<ui::View*(const char*)> find;
        std::any object{}; // what the post carries
    } rows[] = {
        // The relation screen the association alert opens, for the request it answers.
        {"showEditHeadAndName", nothing, "下一步", title, AssociationRequest{"2001", "1002"}},
        {"showProblem", nothing, "我的反馈", title},
        {"showAudio",
         [&] {
             const auto chat =
                 std::dynamic_pointer_cast<AudioViewController>(navigation->topViewController());
             ASSERT_NE(chat, nullptr);
             harness.tap(*chat->voiceButton()); // from speaking to typing
         },
         "请输入文字...", [&](const char* text) { return harness.findPlaceholder(text); }},
        {"showPhotoView", nothing, "来源: watch", [&](const char* text) { return harness.findText(text); }},
    };
    showSignIn();
    signInAsDemo();
    const auto container = navigation->topViewController();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.route);
        core::NotificationCenter::shared().post(row.route, row.object);
        harness.settle();
        row.step();
        EXPECT_TRUE(waitFor([&] { return row.find(row.text) != nullptr; })) << row.text;
        navigation->popToViewController(container.get(), false);
        harness.settle();
    }

    EXPECT_EQ(AlarmValues::storedDaysText("1234567"), GetParam().listedDays);
    EXPECT_EQ(AlarmValues::editorDayText({true, true, true, true, true, true, true}),
              "周一  周二  周三  周四  周五  周六  周日");
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FixedTextsTest,
    ::testing::Values(Language{"English", "en", " Mon Tue Wed Thu Fri Sat Sun"},
                      Language{"Simplified", "zh-Hans", " 周一 周二 周三 周四 周五 周六 周日"},
                      Language{"Traditional", "zh-Hant", " 週一 週二 週三 週四 週五 週六 週日"}),
    [](const ::testing::TestParamInfo<Language>& tested) { return tested.param.name; });

} // namespace
