/*
 * Works out which fixed Chinese a window shows: it walks the shown screens from the window's root,
 * looks each screen's exact class up in a static table and merges the entries found. addShown does
 * the walk, going only to a navigation stack's top screen but into every child and every presented
 * screen; fixedChineseShownIn then concatenates the texts in walk order and ORs the date flag.
 * Only a screen whose dynamic type is itself a key contributes: a subclass of a listed screen
 * finds no entry.
 */
#include "app/tour/FixedChinese.h"

#include "account/EditHeadAndNameViewController.h"
#include "account/ForgetTwoViewController.h"
#include "account/ResignTwoViewController.h"
#include "messages/AudioViewController.h"
#include "messages/FeedbackViewController.h"
#include "messages/MyFeedbackViewController.h"
#include "messages/PhotoViewController.h"
#include "messages/ProblemFeedbackViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "settings/AlarmSetViewController.h"
#include "settings/WatchSetAlarmViewController.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"

#include <map>
#include <typeindex>

namespace {

// By screen, what its design fixes in Chinese; the screens' sources hold each of these literals.
const std::map<std::type_index, FixedChinese>& fixedByScreen() {
    // Shared by both alarm screens; the literals are kept with their trailing spaces exactly as
    // written.
    static const std::vector<std::string> kAlarmDays{"周一  ", "周二  ", "周三  ", "周四  ",
                                                     "周五  ", "周六  ", "周日"};
    // Allocated once and never freed, so the returned reference stays valid even during static
    // destruction; the entries with true carry no texts and only mark the date form.
    static const auto* table = new std::map<std::type_index, FixedChinese>{
        {typeid(EditHeadAndNameViewController), {{"下一步"}}},
        {typeid(ResignTwoViewController), {{"输入验证码"}}},
        {typeid(ForgetTwoViewController), {{"输入短信验证码"}}},
        {typeid(WatchSetAlarmViewController), {kAlarmDays}},
        {typeid(AlarmSetViewController), {kAlarmDays}},
        {typeid(AudioViewController), {{AudioViewController::kTextPlaceholder}}},
        {typeid(PhotoViewController), {{"来源: ", "时间: "}}},
        {typeid(FeedbackViewController),
         {{FeedbackViewController::kPlaceholder, FeedbackViewController::kMyFeedbackTitle}}},
        {typeid(MyFeedbackViewController),
         {{FeedbackViewController::kMyFeedbackTitle, "编辑", "完成", "暂无数据", "删除成功"}}},
        {typeid(ProblemFeedbackViewController), {{ProblemFeedbackViewController::kFormTitle}}},
        {typeid(SideslipViewController), {{}, true}},
        {typeid(CenterViewController), {{}, true}},
    };
    return *table;
}

void addShown(const std::shared_ptr<ui::ViewController>& screen, std::vector<std::type_index>& shown) {
    if (!screen)
        return;
    // A navigation stack is not recorded itself and only its top screen is walked, so screens
    // beneath the top of a stack contribute nothing.
    if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
        addShown(stack->topViewController(), shown);
    } else {
        // typeid on a reference to the polymorphic object gives its dynamic class, not
        // ui::ViewController, which is what the table's keys need.
        const ui::ViewController& kind = *screen;
        shown.emplace_back(typeid(kind));
        for (const auto& child : screen->childViewControllers())
            addShown(child, shown);
    }
    // The presented screen is walked for stacks and plain screens alike, after the children; a
    // null screen stops the recursion at the top.
    addShown(screen->presentedViewController(), shown);
}

} // namespace

FixedChinese fixedChineseShownIn(const ui::Window& window) {
    std::vector<std::type_index> shown;
    addShown(window.rootViewController(), shown);
    FixedChinese fixed;
    // Duplicates are kept: two shown screens with the same texts, as both alarm screens have, put
    // those texts in twice.
    for (const std::type_index screen : shown) {
        const auto found = fixedByScreen().find(screen);
        if (found == fixedByScreen().end())
            continue;
        fixed.texts.insert(fixed.texts.end(), found->second.texts.begin(), found->second.texts.end());
        // Once any shown screen sets chineseDates, the result keeps it true.
        fixed.chineseDates = fixed.chineseDates || found->second.chineseDates;
    }
    return fixed;
}
