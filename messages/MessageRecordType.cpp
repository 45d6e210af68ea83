/*
 * Turns a record's Type text into its Kind, title key and icon name with a single switch. Codes 2,
 * 5 and 6 take k4 title keys when k4Watch is set, and anything not listed falls to the
 * school-guardian case.
 */
#include "messages/MessageRecordType.h"

#include "platform/core/Text.h"

MessageRecordType MessageRecordType::of(const std::optional<std::string>& type, bool k4Watch) {
    const auto k4 = [k4Watch](const char* k4Key, const char* key) {
        return std::string(k4Watch ? k4Key : key);
    };
    // A missing type is read as an empty string. For example, "150" reads as 150 and becomes
    // Alarm.
    const long long code = core::leadingInteger(type.value_or(""));
    switch (code) {
    case 2:
        return {Kind::BindingRequest, k4("ask_binding_watch_k4", "ask_binding_watch"), "bangding_watch"};
    case 3:
        return {Kind::Agreed, "admin_agree", "agree_icon"};
    case 4:
        return {Kind::Refused, "admin_refuse", "dele_bangding_icon"};
    case 5:
        return {Kind::Updated, k4("watch_updata_k4", "watch_updata"), "update_watch"};
    case 6:
        return {Kind::WatchSynchronised, k4("watchInfo_Synchronous_k4", "watchInfo_Synchronous"),
                "load_watch"};
    case 7:
        return {Kind::ContactsSynchronised, "concast_Synchronous", "book_watch"};
    case 10:
        return {Kind::ChildSynchronised, "baby_Synchronous", "baby_watch"};
    case 206:
        return {Kind::Announcement, "new_announcement", "gonggao_icon"};
    default:
        // Alarms are 101 to 199 inclusive; 100 and 200 both fall to SchoolGuardian.
        if (code >= 101 && code <= 199)
            return {Kind::Alarm, "alarm_to_remind", "alert"};
        return {Kind::SchoolGuardian, "school_defend", "school_small_icon"};
    }
}
