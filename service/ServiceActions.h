#pragma once

#include "service/NamedWatch.h"
#include "service/ServiceRequest.h"

#include <optional>
#include <string>
#include <string_view>

// The catalogue of the service's actions: every parameter form of every action, with its keys spelled
// and ordered as the service expects them and its fixed values filled in. Senders pass only what is
// theirs; the common values are read from the user settings when the request is built:
//   "loginId" = LoginId, "version" = currentVersion, "appleId" = pToken (in "Login"),
//   "language" = currentLanguage_phone or currentLanguage, "timeZone" = currentTimezone.
// A value that is missing (a setting never written, a record's absent field) is still sent, as "(null)".
// Switches are sent as "1"/"0"; pictures and recordings as lowercase hexadecimal text.
class ServiceActions {
public:
    using Value = std::optional<std::string>;

    static constexpr const char* kProject = "Tallomir";

    // Which language setting a "LinkDevice" form sends.
    enum class LanguageSource {
        Phone, // currentLanguage_phone
        Watch, // currentLanguage, the current watch's
    };
    // The two fields of the phone book that "EditRelation" can change alone.
    enum class ContactNumberField { PhoneShort, PhoneNumber };
    // The remote commands of "SendDeviceCommand"; each sends its own fourth key.
    enum class DeviceCommand { Monitor, PowerOff, Find, DeviceReset, DeviceRecovery, TakePhoto };
    // The single-switch forms of "UpdateDeviceSet" from the health screens.
    enum class HealthCalculation { Step, Sleep, Hr };
    // The two orders in which "GetBabyFriendList" is sent.
    enum class FriendListOrder {
        RelationshipFirst, // DeviceFriendId, Relationship, FriendDevicedId, Name, Phone
        PhoneFirst,        // DeviceFriendId, Phone, FriendDevicedId, Relationship, Name
    };

    struct AddContactForm {
        Value name{}, photo{}, phoneNum{}, phoneShort{};
    };
    struct FriendEntry {
        Value deviceFriendId{}, relationship{}, friendDeviceId{}, name{}, phone{};
    };
    struct GeoFenceForm {
        Value geoFenceId{}; // "0" for a new fence
        Value fenceName{};
        bool entry = false;
        bool exit = false;
        Value latAndLng{};
        bool enable = false;
    };
    struct ProfileForm {
        Value babyName{};
        std::string photoPng{}; // empty: no new picture
        std::string phoneNumber{}, phoneCornet{};
    };
    struct ProfileDetailsForm {
        Value babyName{};
        std::string photoPng{};
        std::string phoneNumber{}, phoneCornet{};
        Value gender{}, birthday{}, grade{};
    };
    struct WatchSettingsForm {
        Value setInfo{}, brightScreen{}, locationMode{}, locationTime{}, flowerNumber{}, sosMsgswitch{};
    };
    struct AlarmsForm {
        Value weekAlarm1{}, weekAlarm2{}, weekAlarm3{}, alarm1{}, alarm2{}, alarm3{};
    };
    struct SmsOrderForm {
        Value smsNumber{}, smsBalanceKey{}, smsFlowKey{};
    };

    // Sent without a signed-in account (no "loginId").
    static ServiceRequest login(const Value& phoneNumber, const Value& passWord);
    static ServiceRequest registerCheck(const std::string& phoneNumber);
    static ServiceRequest registerAccount(const std::string& phoneNumber, const Value& checkNumber,
                                          const Value& passWord);
    static ServiceRequest forgotCheck(const Value& phoneNumber);
    // The first recovery step's form, with the scanned watch code.
    static ServiceRequest forgotCheckWithSerialNumber(const Value& phoneNumber, const Value& serialNumber);
    static ServiceRequest forgot(const Value& phoneNumber, const Value& checkNumber, const Value& passWord,
                                 const Value& serialNumber);
    static ServiceRequest exceptionError(const Value& error);

    // The account.
    static ServiceRequest changePassword(const Value& passWord, const Value& newPassword);
    static ServiceRequest checkAppVersion();
    static ServiceRequest loginOut();
    static ServiceRequest getNotification();
    static ServiceRequest updateNotification(bool notification, bool notificationSound,
                                             bool notificationVibration);
    static ServiceRequest feedback(const Value& content);
    static ServiceRequest getFeedback();
    static ServiceRequest deleteFeedback(const Value& feedbackId);
    static ServiceRequest getAddress(const Value& lat, const Value& lng);
    // One page of the watch's positions between two times of a day ("yyyy/MM/dd HH:mm:ss").
    static ServiceRequest getDeviceHistory(const NamedWatch& watch, const Value& startTime,
                                           const Value& endTime, const std::string& pageIndex,
                                           const std::string& pageSize);

    // Watches and their binding.
    static ServiceRequest getDeviceList();
    static ServiceRequest getDeviceDetail(const NamedWatch& watch);
    static ServiceRequest getDeviceSet(const NamedWatch& watch);
    static ServiceRequest refreshDeviceState(const NamedWatch& watch);
    static ServiceRequest releaseBound(const NamedWatch& watch);
    static ServiceRequest linkDeviceCheck(const Value& bindNumber);
    static ServiceRequest linkDevice(const Value& name, const Value& bindNumber, LanguageSource language);
    static ServiceRequest linkDeviceWithRelation(const Value& photo, const Value& name,
                                                 const Value& bindNumber, LanguageSource language);
    static ServiceRequest linkDeviceConfirm(const NamedWatch& watch, const Value& userId, const Value& name,
                                            const Value& photo);
    static ServiceRequest sendDeviceCommand(const NamedWatch& watch, DeviceCommand command);

    // The watch's profile ("UpdateDevice"). Numbers emptied by the user are sent as "-1" where the
    // form says so.
    static ServiceRequest updateDeviceBabyName(const NamedWatch& watch, const Value& babyName);
    static ServiceRequest updateDevicePhoneNumber(const NamedWatch& watch, const Value& phoneNumber);
    static ServiceRequest updateDevicePhoneCornet(const NamedWatch& watch, const std::string& phoneCornet);
    static ServiceRequest updateDeviceSchool(const NamedWatch& watch, const Value& schoolAddress,
                                             const Value& schoolLat, const Value& schoolLng);
    static ServiceRequest updateDeviceHome(const NamedWatch& watch, const Value& homeAddress,
                                           const Value& homeLat, const Value& homeLng);
    static ServiceRequest updateDeviceLatestTime(const NamedWatch& watch, const Value& latestTime);
    // The shorter profile form: both numbers "-1" when empty.
    static ServiceRequest updateDeviceProfile(const NamedWatch& watch, const ProfileForm& form);
    // The longer profile form: only "phoneCornet" is "-1" when empty.
    static ServiceRequest updateDeviceProfileDetails(const NamedWatch& watch, const ProfileDetailsForm& form);

    // The watch's settings ("UpdateDeviceSet").
    static ServiceRequest updateDeviceSetSettings(const NamedWatch& watch,
                                                  const WatchSettingsForm& form); // empty language, time zone
    static ServiceRequest updateDeviceSetPowerSchedule(const NamedWatch& watch, const Value& timeClose,
                                                       const Value& timeOpen);
    static ServiceRequest updateDeviceSetAlarms(const NamedWatch& watch, const AlarmsForm& form);
    static ServiceRequest updateDeviceSetHealth(const NamedWatch& watch, HealthCalculation calculation,
                                                const Value& value);
    static ServiceRequest updateDeviceSetClassTimes(const NamedWatch& watch, const Value& classDisable1,
                                                    const Value& classDisable2, const Value& weekDisable);

    // Location and school guardian.
    static ServiceRequest getDeviceHistory(const NamedWatch& watch, const std::string& day);
    static ServiceRequest getGeoFenceList(const NamedWatch& watch);
    static ServiceRequest saveGeoFence(const NamedWatch& watch, const GeoFenceForm& form);
    static ServiceRequest deleteGeoFence(const Value& geoFenceId);
    static ServiceRequest schoolGuardian(const NamedWatch& watch);
    static ServiceRequest updateGuard(const NamedWatch& watch, bool offOn);

    // Phone book and friends.
    static ServiceRequest getDeviceContact(const NamedWatch& watch);
    static ServiceRequest addContact(const NamedWatch& watch, const AddContactForm& form);
    static ServiceRequest editRelationNumber(const Value& deviceContactId, ContactNumberField field,
                                             const std::string& typedNumber);
    static ServiceRequest editRelation(const Value& name, const Value& photo, const Value& deviceContactId);
    static ServiceRequest deleteContact(const Value& deviceContactId);
    static ServiceRequest editHeadImg(const Value& deviceContactId, std::string_view headImgPng);
    static ServiceRequest getBabyFriendList(const NamedWatch& watch, const FriendEntry& entry,
                                            FriendListOrder order);
    static ServiceRequest deleteBabyFriend(const Value& deviceFriendId);
    static ServiceRequest updateBabyFriendName(const NamedWatch& watch, const Value& deviceFriendId,
                                               const Value& name);

    // Messages and media.
    static ServiceRequest sendDeviceVoice(const NamedWatch& watch, std::string_view recording,
                                          long long length);
    // The same with the recording already in hexadecimal, as the chat keeps it.
    static ServiceRequest sendDeviceVoiceHex(const NamedWatch& watch, std::string recordingHex,
                                             long long length);
    static ServiceRequest sendDeviceText(const NamedWatch& watch, const Value& text, long long length);
    static ServiceRequest getDeviceVoice(const NamedWatch& watch);
    static ServiceRequest getMessage(const NamedWatch& watch);
    static ServiceRequest getDevicePhoto(const NamedWatch& watch);
    static ServiceRequest deleteDevicePhoto(const NamedWatch& watch, const Value& devicePhotoId);
    static ServiceRequest getDeviceSMS(const NamedWatch& watch);
    static ServiceRequest saveDeviceSMS(const NamedWatch& watch, const Value& phone, const Value& content);
    static ServiceRequest updateSmsOrder(const NamedWatch& watch, const SmsOrderForm& form);
};
