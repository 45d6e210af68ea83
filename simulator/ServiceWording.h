#pragma once

#include <string>

namespace simulator {

class SimulatorStore;

// A sentence the service writes itself for one account, which the screens show as it stands (the
// alert of a push, the message of a poll's or a record's entry), in each language the service
// writes: "{name}" stands for a person's name, "{watch}" for the watch's.
struct Wording {
    const char* english;
    const char* simplified;
    const char* traditional;
};

namespace wordings {
inline constexpr Wording kAssociationRequest{"{name} asks to be associated with {watch}",
                                             "{name}申请关注{watch}", "{name}申請關注{watch}"};
inline constexpr Wording kJoined{"{watch} has joined your watch list", "{watch}已加入您的手表列表",
                                 "{watch}已加入您的手錶列表"};
inline constexpr Wording kDetailsChanged{"{watch}'s details have changed", "{watch}的资料已更改",
                                         "{watch}的資料已更改"};
inline constexpr Wording kUnbound{"{watch} is no longer bound to this account", "{watch}已与本账号解除绑定",
                                  "{watch}已與本帳號解除綁定"};
inline constexpr Wording kBatteryLow{"The battery of {watch} is low", "{watch}的电量不足",
                                     "{watch}的電量不足"};
inline constexpr Wording kSosAlarm{"SOS alarm from {watch}", "{watch}发出SOS求救", "{watch}發出SOS求救"};
} // namespace wordings

// The sentence in the language the account last signed in with ("2" simplified Chinese, "3"
// traditional Chinese, English otherwise, also before any sign-in), with the names put in: an empty
// name reads as someone, an empty watch's name as the watch.
std::string worded(SimulatorStore& store, const std::string& loginId, const Wording& wording,
                   const std::string& name, const std::string& watch);

// A reply's "Message" (one of kServiceTexts) as the service writes it for the actions whose texts the
// application shows as they stand (kActionsAnsweredInWords): the text in the account's language, as
// the application's own tables word it; the key itself when it has none, and nothing for nothing.
std::string writtenMessage(SimulatorStore& store, const std::string& loginId, const std::string& key);

} // namespace simulator
