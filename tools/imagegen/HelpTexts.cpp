/*
 * Builds the words of a help picture from a fixed table of three wordings, one per language code.
 * helpText looks the language up with wordingOf and picks the K4 or K5 word for the watch from
 * that wording. It then runs withWord over the introduction and over each heading and body, so
 * every "{w}" takes that word. The title is copied as it stands. Any language code not in the
 * table falls back to the first wording, so a caller gets six sections either way.
 */
#include "tools/imagegen/HelpTexts.h"

#include <array>

namespace imagegen {
namespace {

// One language's help, with "{w}" where the family's word for the watch goes.
struct Wording {
    const char* language;
    const char* watch;  // the K5 family's word
    const char* device; // the K4 family's word
    const char* title;
    const char* introduction;
    std::array<std::array<const char*, 2>, 6> sections;
};

// Table order matters for the fallback: the first entry answers any language code that no entry
// matches.
constexpr Wording kWordings[] = {
    {"en",
     "watch",
     "device",
     "Help",
     "How to follow your child with the {w} and this app.",
     {{{"Bind the {w}",
        "Switch the {w} on, then scan the QR code on its back or type its bind number. The first parent "
        "who binds a {w} is its administrator and agrees to the others who ask to follow it."},
       {"See where your child is",
        "The home screen shows the {w}'s last position with its address. Tap locate to ask the {w} for a "
        "new one. The history track shows the route of a day chosen on the calendar and replays it."},
       {"Talk with your child",
        "Hold the talk button to record a voice message of up to 15 seconds, or switch to the keyboard to "
        "send a short text. The {w}'s messages appear in the chat."},
       {"School guardian and geofences",
        "Set the school, the home and the class times to be told when your child arrives and leaves. A "
        "geofence tells you when the {w} enters or leaves a place."},
       {"Set up the {w}",
        "Alarms, the phone book, the {w}'s friends, class-time silence and the power schedule are set from "
        "the menu. Changes reach the {w} the next time it is online."},
       {"When something does not work",
        "Check that the {w} is on and that its SIM card has credit and data. Tell us under Feedback: our "
        "answer appears there."}}}},
    {"zh-Hans",
     "手表",
     "设备",
     "使用帮助",
     "用{w}和本应用照看孩子。",
     {{{"绑定{w}", "打开{w}，扫描{w}背面的二维码，或输入绑定号。第一位绑定{w}的家长是管理员，"
                   "其他人申请关注时需要管理员同意。"},
       {"查看孩子的位置", "首页显示{w}最近的位置和地址。点击定位可让{w}立即上报新位置。"
                          "历史轨迹可在日历上选择日期，查看并回放当天的路线。"},
       {"和孩子对话", "按住说话按钮可录制最长15秒的语音，也可以切换到键盘发送简短文字。"
                      "{w}发来的消息显示在聊天中。"},
       {"上学守护和电子围栏", "设置学校、家和上课时间，孩子到校、离校和到家时都会通知您。"
                              "电子围栏会在{w}进入或离开某个区域时提醒您。"},
       {"设置{w}", "闹钟、通讯录、{w}好友、上课禁用和定时开关机都在菜单中设置，{w}下次联网时生效。"},
       {"遇到问题时",
        "请确认{w}已开机，SIM卡有话费和流量。也可以在意见反馈中告诉我们，我们会在那里回复。"}}}},
    {"zh-Hant",
     "手錶",
     "設備",
     "使用幫助",
     "用{w}和本應用照看孩子。",
     {{{"綁定{w}", "打開{w}，掃描{w}背面的二維碼，或輸入綁定號。第一位綁定{w}的家長是管理員，"
                   "其他人申請關注時需要管理員同意。"},
       {"查看孩子的位置", "首頁顯示{w}最近的位置和地址。點擊定位可讓{w}立即上報新位置。"
                          "歷史軌跡可在日曆上選擇日期，查看並回放當天的路線。"},
       {"和孩子對話", "按住說話按鈕可錄製最長15秒的語音，也可以切換到鍵盤發送簡短文字。"
                      "{w}發來的消息顯示在聊天中。"},
       {"上學守護和電子圍欄", "設定學校、家和上課時間，孩子到校、離校和到家時都會通知您。"
                              "電子圍欄會在{w}進入或離開某個區域時提醒您。"},
       {"設定{w}", "鬧鐘、通訊錄、{w}好友、上課禁用和定時開關機都在選單中設定，{w}下次連網時生效。"},
       {"遇到問題時",
        "請確認{w}已開機，SIM卡有話費和流量。也可以在意見反饋中告訴我們，我們會在那裡回覆。"}}}},
};

// The next search starts after the inserted word rather than at at + 3, so a word that itself held
// "{w}" is not scanned again. Example: "Bind the {w}" with "device" finds the mark at 9 and
// replaces its 3 characters, giving 15 characters. The next search starts at 9 + 6 = 15, the end
// of the text, and stops.
std::string withWord(std::string text, const std::string& word) {
    for (std::size_t at = text.find("{w}"); at != std::string::npos; at = text.find("{w}", at + word.size()))
        text.replace(at, 3, word);
    return text;
}

const Wording& wordingOf(const std::string& language) {
    for (const Wording& wording : kWordings) {
        // The const char* is compared with a std::string, so the characters are compared, not the
        // pointers.
        if (wording.language == language)
            return wording;
    }
    return kWordings[0];
}

} // namespace

HelpText helpText(const std::string& language, HelpFamily family) {
    const Wording& wording = wordingOf(language);
    // Only K4 takes the device word; every other family value takes the watch word.
    const std::string word = family == HelpFamily::K4 ? wording.device : wording.watch;
    // Sections start empty and are appended below in table order, each with its own substitutions.
    HelpText text{wording.title, withWord(wording.introduction, word), {}};
    for (const auto& [heading, body] : wording.sections)
        text.sections.push_back({withWord(heading, word), withWord(body, word)});
    return text;
}

} // namespace imagegen
