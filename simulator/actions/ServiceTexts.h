#pragma once

#include <string_view>

namespace simulator {

// Every text the service hands the application to show: the "Message" of its replies and the event
// texts of the school guardian's report. Each is a key of the application's localisation tables,
// which most screens look up, so that it reads in the person's language (the actions below answer
// its text instead). A new text goes on this list
// and into the three tables; a test checks that each listed text has its entry in every table.
inline constexpr std::string_view kServiceTexts[] = {
    "abnormal_login",
    "addressbook_limit",
    "bind_success",
    "command_sent",
    "contact_added",
    "contact_changed",
    "contact_deleted",
    "contact_not_found",
    "contact_picture_saved",
    "delete_fail",
    "device_can_be_bound",
    "device_needs_name",
    "device_no_exist",
    "device_not_bound_to_user",
    "device_not_found",
    "edit_fail",
    "edit_suc",
    "edit_suc_login",
    "equipment_has_been_associated",
    "feedback_empty",
    "feedback_success",
    "friend_deleted",
    "friend_not_found",
    "friend_renamed",
    "guard_arrived_home",
    "guard_arrived_home_late",
    "guard_arrived_school",
    "guard_arrived_school_late",
    "guard_left_school",
    "guard_left_school_early",
    "guard_stayed_on_the_way",
    "no_address",
    "no_device",
    "no_fence",
    "no_permission",
    "old_pwd_error",
    "parameter_error",
    "password_error",
    "phone_number_invalid",
    "photo_not_accepted",
    "photo_unusable",
    "preferences_saved",
    "pwd_cannot_null",
    "reg_suc",
    "save_fail",
    "send_fail",
    "Set_Friend_Name",
    "unknown_command",
    "user_available",
    "user_not_exist",
    "ver_code_your_phone_please_find",
    "verification_code_error",
    "wait_admin_confirm",
    "watch_number_null",
};

// The actions whose "Message" the application shows as it stands, not looked up: the home screen's
// poll and commands, the child's profile, the change of password, the history track, the phone book
// and its adding screen, the friend list, the photos and the notification preferences. The service
// writes their texts in the account's language (writtenMessage); the other actions answer with the
// keys above.
inline constexpr std::string_view kActionsAnsweredInWords[] = {
    "AddContact",       "ChangePassword",     "CheckAppVersion",   "DeleteBabyFriend",
    "DeleteContact",    "DeleteDevicePhoto",  "EditHeadImg",       "EditRelation",
    "GetAddress",       "GetBabyFriendList",  "GetDeviceContact",  "GetDeviceDetail",
    "GetDeviceHistory", "GetDeviceList",      "GetDevicePhoto",    "GetDeviceSet",
    "GetNotification",  "RefreshDeviceState", "SendDeviceCommand", "UpdateBabyFriendName",
    "UpdateDevice",     "UpdateNotification",
};

// One of the listed texts, or none (the empty text). Made from a literal at compile time: a text that
// is not on the list does not compile, so that none can reach a screen untranslated.
class ServiceText {
public:
    constexpr ServiceText() = default;
    consteval ServiceText(const char* key) : key_(key) {
        if (!isListed(key_))
            throw "a text the service shows must be listed in kServiceTexts";
    }

    constexpr std::string_view key() const { return key_; }

private:
    static consteval bool isListed(std::string_view key) {
        for (const std::string_view listed : kServiceTexts) {
            if (listed == key)
                return true;
        }
        return false;
    }

    std::string_view key_;
};

} // namespace simulator
