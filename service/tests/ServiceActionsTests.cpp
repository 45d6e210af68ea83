/*
 * Checks the request builders of ServiceActions. Each builder returns a ServiceRequest, and the
 * tests compare three things against a table written out in everyForm: its action name, its
 * parameter keys in order, and its result element name. Further tests compare its values against
 * what the builders read from core::UserSettings at the moment of building. keysOf and valueOf
 * flatten a request's parameter list so tests can compare whole key sequences and single values.
 * One test passes a built request through ServiceEnvelope::text to see how a missing value is
 * written.
 */
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/core/tests/TemporaryHome.h"
#include "service/ServiceActions.h"
#include "service/ServiceEnvelope.h"
#include "service/tests/TestWatch.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Actions = ServiceActions;
using Keys = std::vector<std::string>;

// Collects keys in the request's own order, keeping duplicates, so an EXPECT_EQ against a Keys
// list checks both which keys are sent and their exact sequence.
Keys keysOf(const ServiceRequest& request) {
    Keys keys;
    for (const WebServiceParameter& parameter : request.parameters)
        keys.push_back(parameter.key());
    return keys;
}

// Returns the value of the first parameter with this key; std::nullopt comes back only when that
// parameter exists but carries no value, as in AMissingCommonValueIsStillSentAsNull.
std::optional<std::string> valueOf(const ServiceRequest& request, const std::string& key) {
    for (const WebServiceParameter& parameter : request.parameters) {
        if (parameter.key() == key)
            return parameter.value();
    }
    // An absent key yields this marker rather than std::nullopt or an empty string, so a test
    // expecting "" or std::nullopt fails when the key was never sent at all.
    return "<no such key>";
}

// Every form of every action of the catalogue, with its keys in the order the service reads them,
// written out here as the catalogue lists them.
// The watch every form names.
const NamedWatch watch = TestWatch::named(std::string("d"));

// One row of the catalogue table: the built request, the action name it must carry, and its keys
// in sending order.
struct Form {
    ServiceRequest request;
    std::string action;
    Keys keys;
};

// Builds every form with short placeholder arguments; the enum arguments pick between forms of one
// action, as DeviceCommand changes the spelling of the last key and FriendListOrder reorders the
// friend keys.
std::vector<Form> everyForm() {
    // Binary photo data; FixedAndDerivedValues shows such bytes are sent as lowercase hex.
    const std::string png = "\x89PNG";
    // Five friend fields shared by both friend-list rows, so the two rows differ only in the
    // FriendListOrder they pass.
    const Actions::FriendEntry friendEntry{"f", "r", "fd", "n", "p"};
    // Key list of each action here that sends just the login and the watch, such as
    // GetDeviceDetail and GetMessage.
    const Keys device = {"loginId", "deviceId"};
    return {
        {Actions::login("p", "w"),
         "Login",
         {"loginType", "phoneNumber", "passWord", "appleId", "project", "language", "version"}},
        {Actions::registerCheck("13800000000"), "RegisterCheck", {"phoneNumber", "phoneCode", "project"}},
        {Actions::registerAccount("13800000000", "1234", "w"),
         "Register",
         {"phoneNumber", "phoneCode", "checkNumber", "passWord", "appleId", "project", "language",
          "version"}},
        {Actions::forgotCheck("p"), "ForgotCheck", {"phoneNumber", "project"}},
        {Actions::forgotCheckWithSerialNumber("p", "SN"),
         "ForgotCheck",
         {"phoneNumber", "project", "SerialNumber"}},
        {Actions::forgot("p", "1234", "w", "SN"),
         "Forgot",
         {"phoneNumber", "checkNumber", "passWord", "appleId", "project", "SerialNumber", "language",
          "version"}},
        {Actions::exceptionError("report"), "ExceptionError", {"error"}},
        {Actions::changePassword("old", "new"), "ChangePassword", {"loginId", "passWord", "newPassword"}},
        {Actions::checkAppVersion(), "CheckAppVersion", {"loginId"}},
        {Actions::loginOut(), "LoginOut", {"loginId"}},
        {Actions::getNotification(), "GetNotification", {"loginId"}},
        {Actions::updateNotification(true, false, true),
         "UpdateNotification",
         {"loginId", "notification", "notificationSound", "notificationVibration"}},
        {Actions::feedback("text"), "Feedback", {"loginId", "content"}},
        {Actions::getFeedback(), "GetFeedback", {"loginId"}},
        {Actions::deleteFeedback("9"), "DeleteFeedback", {"loginId", "feebackId"}},
        {Actions::getAddress("22.5", "114.0"), "GetAddress", {"loginId", "mapType", "lat", "lng"}},
        {Actions::getDeviceList(), "GetDeviceList", {"loginId"}},
        {Actions::getDeviceDetail(watch), "GetDeviceDetail", device},
        {Actions::getDeviceSet(watch), "GetDeviceSet", device},
        {Actions::refreshDeviceState(watch), "RefreshDeviceState", device},
        {Actions::releaseBound(watch), "ReleaseBound", device},
        {Actions::linkDeviceCheck("b"), "LinkDeviceCheck", {"loginId", "bindNumber"}},
        {Actions::linkDevice("n", "b", Actions::LanguageSource::Phone),
         "LinkDevice",
         {"loginId", "name", "bindNumber", "language", "timeZone"}},
        {Actions::linkDeviceWithRelation("1", "n", "b", Actions::LanguageSource::Watch),
         "LinkDevice",
         {"loginId", "photo", "name", "bindNumber", "language", "timeZone"}},
        {Actions::linkDeviceConfirm(watch, "u", "n", "1"),
         "LinkDeviceConfirm",
         {"loginId", "deviceId", "userId", "name", "photo", "confirm"}},
        {Actions::sendDeviceCommand(watch, Actions::DeviceCommand::Monitor),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "Paramter"}},
        {Actions::sendDeviceCommand(watch, Actions::DeviceCommand::PowerOff),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "Paramter"}},
        {Actions::sendDeviceCommand(watch, Actions::DeviceCommand::Find),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "Paramter"}},
        {Actions::sendDeviceCommand(watch, Actions::DeviceCommand::DeviceReset),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "paramter"}},
        {Actions::sendDeviceCommand(watch, Actions::DeviceCommand::DeviceRecovery),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "paramter"}},
        {Actions::sendDeviceCommand(watch, Actions::DeviceCommand::TakePhoto),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "parameter"}},
        {Actions::updateDeviceBabyName(watch, "n"), "UpdateDevice", {"loginId", "deviceId", "babyName"}},
        {Actions::updateDevicePhoneNumber(watch, "1"),
         "UpdateDevice",
         {"loginId", "deviceId", "phoneNumber"}},
        {Actions::updateDevicePhoneCornet(watch, ""), "UpdateDevice", {"loginId", "deviceId", "phoneCornet"}},
        {Actions::updateDeviceSchool(watch, "a", "1", "2"),
         "UpdateDevice",
         {"loginId", "deviceId", "schoolAddress", "schoolLat", "schoolLng"}},
        {Actions::updateDeviceHome(watch, "a", "1", "2"),
         "UpdateDevice",
         {"loginId", "deviceId", "homeAddress", "homeLat", "homeLng"}},
        {Actions::updateDeviceLatestTime(watch, "18:00"),
         "UpdateDevice",
         {"loginId", "deviceId", "latestTime"}},
        {Actions::updateDeviceProfile(watch, {"n", png, "", ""}),
         "UpdateDevice",
         {"loginId", "deviceId", "babyName", "photo", "phoneNumber", "phoneCornet"}},
        {Actions::updateDeviceProfileDetails(watch, {"n", "", "", "", "1", "2018-01-01", "2"}),
         "UpdateDevice",
         {"loginId", "deviceId", "babyName", "photo", "phoneNumber", "phoneCornet", "gender", "birthday",
          "grade"}},
        {Actions::updateDeviceSetSettings(watch, {"1-0", "10", "1", "10", "3", "1"}),
         "UpdateDeviceSet",
         {"loginId", "deviceId", "setInfo", "brightScreen", "locationMode", "locationTime", "flowerNumber",
          "sosMsgswitch", "language", "timeZone"}},
        {Actions::updateDeviceSetPowerSchedule(watch, "22:00", "07:00"),
         "UpdateDeviceSet",
         {"loginId", "deviceId", "timeClose", "timeOpen", "language", "timeZone"}},
        {Actions::updateDeviceSetAlarms(watch, {"1:1", "0:", "0:", "07:00", "00:00", "00:00"}),
         "UpdateDeviceSet",
         {"loginId", "deviceId", "weekAlarm1", "weekAlarm2", "weekAlarm3", "alarm1", "alarm2", "alarm3",
          "language", "timeZone"}},
        {Actions::updateDeviceSetHealth(watch, Actions::HealthCalculation::Step, "1"),
         "UpdateDeviceSet",
         {"loginId", "deviceId", "stepCalculate"}},
        {Actions::updateDeviceSetHealth(watch, Actions::HealthCalculation::Sleep,
                                        "1|00:00-08:00|13:00-14:00"),
         "UpdateDeviceSet",
         {"loginId", "deviceId", "sleepCalculate"}},
        {Actions::updateDeviceSetHealth(watch, Actions::HealthCalculation::Hr, "0"),
         "UpdateDeviceSet",
         {"loginId", "deviceId", "hrCalculate"}},
        {Actions::updateDeviceSetClassTimes(watch, "08:00-11:30", "14:00-16:30", "12345"),
         "UpdateDeviceSet",
         {"loginId", "deviceId", "classDisable1", "classDisable2", "weekDisable", "language", "timeZone"}},
        {Actions::getDeviceHistory(watch, "2026-11-30"),
         "GetDeviceHistory",
         {"loginId", "deviceId", "startTime", "endTime", "pageIndex", "pageSize"}},
        {Actions::getGeoFenceList(watch), "GetGeoFenceList", device},
        {Actions::saveGeoFence(watch, {"0", "School", true, false, "22.5,114.0,500", true}),
         "SaveGeoFence",
         {"loginId", "geoFenceId", "fenceName", "entry", "exit", "deviceId", "latAndLng", "enable"}},
        {Actions::deleteGeoFence("5"), "DeleteGeoFence", {"loginId", "geoFenceId"}},
        {Actions::schoolGuardian(watch), "SchoolGuardian", device},
        {Actions::updateGuard(watch, true), "UpdateGuard", {"loginId", "deviceId", "offOn"}},
        {Actions::getDeviceContact(watch), "GetDeviceContact", device},
        {Actions::addContact(watch, {"Dad", "1", "13800000000", ""}),
         "AddContact",
         {"loginId", "deviceId", "type", "name", "photo", "phoneNum", "phoneShort"}},
        {Actions::editRelationNumber("c", Actions::ContactNumberField::PhoneShort, "123"),
         "EditRelation",
         {"loginId", "deviceContactId", "phoneShort"}},
        {Actions::editRelationNumber("c", Actions::ContactNumberField::PhoneNumber, ""),
         "EditRelation",
         {"loginId", "deviceContactId", "phoneNumber"}},
        {Actions::editRelation("Dad", "1", "c"),
         "EditRelation",
         {"loginId", "name", "photo", "deviceContactId"}},
        {Actions::deleteContact("c"), "DeleteContact", {"loginId", "deviceContactId"}},
        {Actions::editHeadImg("c", png), "EditHeadImg", {"loginId", "deviceContactId", "headImg"}},
        {Actions::getBabyFriendList(watch, friendEntry, Actions::FriendListOrder::RelationshipFirst),
         "GetBabyFriendList",
         {"loginId", "deviceId", "DeviceFriendId", "Relationship", "FriendDevicedId", "Name", "Phone"}},
        {Actions::getBabyFriendList(watch, friendEntry, Actions::FriendListOrder::PhoneFirst),
         "GetBabyFriendList",
         {"loginId", "deviceId", "DeviceFriendId", "Phone", "FriendDevicedId", "Relationship", "Name"}},
        {Actions::deleteBabyFriend("f"), "DeleteBabyFriend", {"loginId", "DeviceFriendId"}},
        {Actions::updateBabyFriendName(watch, "f", "n"),
         "UpdateBabyFriendName",
         {"loginId", "deviceId", "DeviceFriendId", "Name"}},
        {Actions::sendDeviceVoice(watch, "\x01\xff", 3),
         "SendDeviceVoice",
         {"loginId", "deviceId", "voice", "length", "msgtype"}},
        {Actions::sendDeviceText(watch, "hello", 5),
         "SendDeviceVoice",
         {"loginId", "deviceId", "voice", "length", "msgtype"}},
        {Actions::getDeviceVoice(watch), "GetDeviceVoice", device},
        {Actions::getMessage(watch), "GetMessage", device},
        {Actions::getDevicePhoto(watch), "GetDevicePhoto", device},
        {Actions::deleteDevicePhoto(watch, "p"),
         "DeleteDevicePhoto",
         {"loginId", "deviceId", "DevicePhotoId"}},
        {Actions::getDeviceSMS(watch), "GetDeviceSMS", device},
        {Actions::saveDeviceSMS(watch, "10086", "YE"),
         "SaveDeviceSMS",
         {"loginId", "deviceId", "phone", "content"}},
        {Actions::updateSmsOrder(watch, {"10086", "YE", "LL"}),
         "UpdateSmsOrder",
         {"loginId", "deviceId", "smsNumber", "smsBalanceKey", "smsFlowKey"}},
    };
}

// Fixture for every test here; the tests write shared settings such as LoginId, and
// AMissingCommonValueIsStillSentAsNull expects no LoginId to be stored, so it relies on
// TemporaryHome not letting settings carry over between tests.
class ServiceActionsTest : public core::testing::TemporaryHome {};

// For each row the result element is the action plus "Result", e.g. "GetDeviceList" gives
// "GetDeviceListResult"; rows sharing one action therefore share one result element.
TEST_F(ServiceActionsTest, EveryFormSendsItsKeysInTheCataloguesOrder) {
    for (const auto& [request, action, keys] : everyForm()) {
        EXPECT_EQ(request.action, action);
        EXPECT_EQ(keysOf(request), keys) << action;
        EXPECT_EQ(request.resultElement(), action + "Result");
    }
}

// Repeats the rows whose keys are easiest to get wrong, each named for the failure message.
// SendDeviceCommand spells its last key three ways by command: "Paramter" for Monitor, PowerOff
// and Find, "paramter" for DeviceReset and DeviceRecovery, "parameter" for TakePhoto.
// DeleteFeedback sends "feebackId", and SaveGeoFence places deviceId sixth rather than second.
TEST_F(ServiceActionsTest, TheTrapFormsAreSentExactlyAsTheServiceSpellsAndOrdersThem) {
    const Actions::FriendEntry entry{"f", "r", "fd", "n", "p"};
    const struct {
        const char* name;
        ServiceRequest request;
        std::string action;
        Keys keys;
    } cases[] = {
        {"Monitor",
         Actions::sendDeviceCommand(watch, Actions::DeviceCommand::Monitor),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "Paramter"}},
        {"PowerOff",
         Actions::sendDeviceCommand(watch, Actions::DeviceCommand::PowerOff),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "Paramter"}},
        {"Find",
         Actions::sendDeviceCommand(watch, Actions::DeviceCommand::Find),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "Paramter"}},
        {"DeviceReset",
         Actions::sendDeviceCommand(watch, Actions::DeviceCommand::DeviceReset),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "paramter"}},
        {"DeviceRecovery",
         Actions::sendDeviceCommand(watch, Actions::DeviceCommand::DeviceRecovery),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "paramter"}},
        {"TakePhoto",
         Actions::sendDeviceCommand(watch, Actions::DeviceCommand::TakePhoto),
         "SendDeviceCommand",
         {"loginId", "deviceId", "commandType", "parameter"}},
        {"feebackId", Actions::deleteFeedback("9"), "DeleteFeedback", {"loginId", "feebackId"}},
        {"friends, relationship first",
         Actions::getBabyFriendList(watch, entry, Actions::FriendListOrder::RelationshipFirst),
         "GetBabyFriendList",
         {"loginId", "deviceId", "DeviceFriendId", "Relationship", "FriendDevicedId", "Name", "Phone"}},
        {"friends, phone first",
         Actions::getBabyFriendList(watch, entry, Actions::FriendListOrder::PhoneFirst),
         "GetBabyFriendList",
         {"loginId", "deviceId", "DeviceFriendId", "Phone", "FriendDevicedId", "Relationship", "Name"}},
        {"settings form",
         Actions::updateDeviceSetSettings(watch, {"s", "b", "m", "t", "f", "o"}),
         "UpdateDeviceSet",
         {"loginId", "deviceId", "setInfo", "brightScreen", "locationMode", "locationTime", "flowerNumber",
          "sosMsgswitch", "language", "timeZone"}},
        {"login",
         Actions::login("p", "w"),
         "Login",
         {"loginType", "phoneNumber", "passWord", "appleId", "project", "language", "version"}},
        {"link by name",
         Actions::linkDevice("n", "b", Actions::LanguageSource::Phone),
         "LinkDevice",
         {"loginId", "name", "bindNumber", "language", "timeZone"}},
        {"link with relation",
         Actions::linkDeviceWithRelation("1", "n", "b", Actions::LanguageSource::Phone),
         "LinkDevice",
         {"loginId", "photo", "name", "bindNumber", "language", "timeZone"}},
        {"edit relation",
         Actions::editRelation("n", "1", "c"),
         "EditRelation",
         {"loginId", "name", "photo", "deviceContactId"}},
        {"geofence",
         Actions::saveGeoFence(watch, {"0", "n", true, false, "l", true}),
         "SaveGeoFence",
         {"loginId", "geoFenceId", "fenceName", "entry", "exit", "deviceId", "latAndLng", "enable"}},
        {"forgot",
         Actions::forgot("p", "c", "w", "SN"),
         "Forgot",
         {"phoneNumber", "checkNumber", "passWord", "appleId", "project", "SerialNumber", "language",
          "version"}},
    };
    // Each key list is compared whole, so a renamed, moved, missing or extra key fails the row
    // named in item.name.
    for (const auto& item : cases) {
        EXPECT_EQ(item.request.action, item.action) << item.name;
        EXPECT_EQ(keysOf(item.request), item.keys) << item.name;
        EXPECT_EQ(item.request.resultElement(), item.action + "Result") << item.name;
    }
}

// Only the settings form of UpdateDeviceSet blanks language and timeZone; stored values are set
// first so that an empty result cannot come from empty settings.
TEST_F(ServiceActionsTest, TheSettingsFormSendsEmptyLanguageAndTimeZoneWhereTheOtherFormsSendTheStoredOnes) {
    auto& settings = core::UserSettings::shared();
    settings.set("currentLanguage", "zh-Hans");
    settings.set("currentTimezone", "8");
    const auto settingsForm = Actions::updateDeviceSetSettings(watch, {"s", "b", "m", "t", "f", "o"});
    EXPECT_EQ(valueOf(settingsForm, "language"), "");
    EXPECT_EQ(valueOf(settingsForm, "timeZone"), "");
    // The three other UpdateDeviceSet forms that carry these keys send the stored values
    // unchanged.
    for (const ServiceRequest& request :
         {Actions::updateDeviceSetPowerSchedule(watch, "22:00", "07:00"),
          Actions::updateDeviceSetAlarms(watch, {"1:1", "0:", "0:", "07:00", "00:00", "00:00"}),
          Actions::updateDeviceSetClassTimes(watch, "a", "b", "c")}) {
        EXPECT_EQ(valueOf(request, "language"), "zh-Hans");
        EXPECT_EQ(valueOf(request, "timeZone"), "8");
    }
    // The health form of UpdateDeviceSet sends neither key, which valueOf would report as the "<no
    // such key>" marker, so its key list is checked instead.
    EXPECT_EQ(keysOf(Actions::updateDeviceSetHealth(watch, Actions::HealthCalculation::Sleep, "v")),
              (Keys{"loginId", "deviceId", "sleepCalculate"}));
}

// The six listed actions must not send loginId at any position; every other action must send it as
// its very first key.
TEST_F(ServiceActionsTest, SixActionsGoWithoutLoginIdAndEveryOtherStartsWithIt) {
    const std::set<std::string> withoutLoginId = {"Login",  "Register",    "RegisterCheck",
                                                  "Forgot", "ForgotCheck", "ExceptionError"};
    std::set<std::string> actions;
    for (const Form& form : everyForm()) {
        const ServiceRequest& request = form.request;
        actions.insert(request.action);
        const Keys keys = keysOf(request);
        // Searched over the whole list, so a loginId anywhere in one of the six fails, while
        // keys.front() below tests the position for the rest.
        const bool hasLoginId = std::find(keys.begin(), keys.end(), "loginId") != keys.end();
        if (withoutLoginId.contains(request.action))
            EXPECT_FALSE(hasLoginId) << request.action;
        else
            EXPECT_EQ(keys.front(), "loginId") << request.action;
    }
    // Counts distinct action names, not forms: the six SendDeviceCommand forms add one entry, so a
    // new form of an existing action leaves this at 48 while a new action in everyForm must raise
    // it.
    EXPECT_EQ(actions.size(), 48u);
}

// Stores every setting the builders read, then checks which key each stored value lands in.
TEST_F(ServiceActionsTest, CommonValuesComeFromTheUserSettingsWhenTheRequestIsBuilt) {
    auto& settings = core::UserSettings::shared();
    settings.set("LoginId", "1001");
    settings.set("pToken", "0a1b2c3d 4e5f6a7b");
    settings.set("currentLanguage_phone", "en");
    settings.set("currentLanguage", "zh-Hant");
    settings.set("currentTimezone", "8");
    settings.set("currentVersion", "1.0.0");
    settings.set("QVusername", "13800000001");

    const auto login = Actions::login("13800000001", "secret");
    // loginType is fixed by the builder; no setting stored here supplies it.
    EXPECT_EQ(valueOf(login, "loginType"), "2");
    // appleId is the stored pToken as it stands, inner space included.
    EXPECT_EQ(valueOf(login, "appleId"), "0a1b2c3d 4e5f6a7b");
    EXPECT_EQ(valueOf(login, "project"), "Tallomir");
    // Login takes its language from currentLanguage_phone ("en"), not from currentLanguage
    // ("zh-Hant").
    EXPECT_EQ(valueOf(login, "language"), "en");
    EXPECT_EQ(valueOf(login, "version"), "1.0.0");
    // registerAccount sends an empty appleId even though a pToken is stored.
    EXPECT_EQ(valueOf(Actions::registerAccount("1", "c", "w"), "appleId"), "");
    EXPECT_EQ(valueOf(Actions::getDeviceList(), "loginId"), "1001");
    // LanguageSource picks the setting: Phone reads currentLanguage_phone and gives "en", Watch
    // reads currentLanguage and gives "zh-Hant".
    EXPECT_EQ(valueOf(Actions::linkDevice("n", "b", Actions::LanguageSource::Phone), "language"), "en");
    EXPECT_EQ(valueOf(Actions::linkDevice("n", "b", Actions::LanguageSource::Watch), "language"), "zh-Hant");
    EXPECT_EQ(valueOf(Actions::linkDevice("n", "b", Actions::LanguageSource::Watch), "timeZone"), "8");
    // The Monitor command's parameter is the stored QVusername, not an argument of the call.
    EXPECT_EQ(valueOf(Actions::sendDeviceCommand(watch, Actions::DeviceCommand::Monitor), "Paramter"),
              "13800000001");

    // Changing LoginId after earlier requests were built changes the next one, so builders read
    // settings on each call rather than once.
    settings.set("LoginId", "1002");
    EXPECT_EQ(valueOf(Actions::getDeviceList(), "loginId"), "1002");
}

// With no LoginId stored the value is std::nullopt rather than an empty string, and the envelope
// still writes the key, with the text (null) as its content.
TEST_F(ServiceActionsTest, AMissingCommonValueIsStillSentAsNull) {
    const ServiceRequest request = Actions::getNotification();
    EXPECT_EQ(valueOf(request, "loginId"), std::nullopt);
    const std::string envelope =
        ServiceEnvelope::text(request.action, request.parameters, "http://h/Client", "ns");
    EXPECT_NE(envelope.find("<loginId>(null)</loginId>"), std::string::npos);
}

// Values the builders fix or compute instead of passing their arguments through.
TEST_F(ServiceActionsTest, FixedAndDerivedValues) {
    // phoneCode is computed from the phone number with core::md5Hex in both registerCheck and
    // registerAccount, so the two requests carry the same code for the same number.
    EXPECT_EQ(valueOf(Actions::registerCheck("13800000000"), "phoneCode"), core::md5Hex("13800000000"));
    EXPECT_EQ(valueOf(Actions::registerAccount("13800000000", "c", "w"), "phoneCode"),
              core::md5Hex("13800000000"));
    // An empty phoneCornet is sent as "-1"; a non-empty one passes through unchanged, as "661"
    // shows.
    EXPECT_EQ(valueOf(Actions::updateDevicePhoneCornet(watch, ""), "phoneCornet"), "-1");
    EXPECT_EQ(valueOf(Actions::updateDevicePhoneCornet(watch, "661"), "phoneCornet"), "661");
    // The same "-1" substitution applies when editRelationNumber clears the phone number.
    EXPECT_EQ(valueOf(Actions::editRelationNumber("c", Actions::ContactNumberField::PhoneNumber, ""),
                      "phoneNumber"),
              "-1");

    // The profile form hex-encodes the photo bytes (0x89 gives "89", 'P' gives "50", hence "8950")
    // and turns both empty phone fields into "-1".
    const auto shorter = Actions::updateDeviceProfile(watch, {"n", "\x89P", "", ""});
    EXPECT_EQ(valueOf(shorter, "photo"), "8950");
    EXPECT_EQ(valueOf(shorter, "phoneNumber"), "-1");
    EXPECT_EQ(valueOf(shorter, "phoneCornet"), "-1");
    // The detailed profile form differs: an empty photo and an empty phoneNumber stay empty and
    // only phoneCornet becomes "-1"; its keys are the short form's six followed by gender,
    // birthday and grade.
    const auto longer = Actions::updateDeviceProfileDetails(watch, {"n", "", "", "", "1", "b", "2"});
    EXPECT_EQ(valueOf(longer, "photo"), "");
    EXPECT_EQ(valueOf(longer, "phoneNumber"), "");
    EXPECT_EQ(valueOf(longer, "phoneCornet"), "-1");
    EXPECT_EQ(keysOf(longer), (Keys{"loginId", "deviceId", "babyName", "photo", "phoneNumber", "phoneCornet",
                                    "gender", "birthday", "grade"}));

    // Voice bytes go out as lowercase hex, two characters per byte, with the length as a decimal
    // string and msgtype "0". sendDeviceVoiceHex takes text already in hex and sends it unchanged.
    // sendDeviceText marks its message with msgtype "1".
    const auto voice = Actions::sendDeviceVoice(watch, std::string("\x01\xff", 2), 3);
    EXPECT_EQ(valueOf(voice, "voice"), "01ff");
    EXPECT_EQ(valueOf(voice, "length"), "3");
    EXPECT_EQ(valueOf(voice, "msgtype"), "0");
    EXPECT_EQ(valueOf(Actions::sendDeviceVoiceHex(watch, "01ff", 3), "voice"), "01ff");
    EXPECT_EQ(valueOf(Actions::sendDeviceText(watch, "hi", 2), "msgtype"), "1");

    // One date becomes a whole-day range from 00:00:00 to 23:59:59 of that day, with pageSize
    // fixed at 99999.
    const auto history = Actions::getDeviceHistory(watch, "2026-11-30");
    EXPECT_EQ(valueOf(history, "startTime"), "2026-11-30 00:00:00");
    EXPECT_EQ(valueOf(history, "endTime"), "2026-11-30 23:59:59");
    EXPECT_EQ(valueOf(history, "pageSize"), "99999");

    // The saveGeoFence booleans are sent as "1" for true and "0" for false.
    const auto fence = Actions::saveGeoFence(watch, {"0", "n", true, false, "l", true});
    EXPECT_EQ(valueOf(fence, "entry"), "1");
    EXPECT_EQ(valueOf(fence, "exit"), "0");
    EXPECT_EQ(valueOf(Actions::addContact(watch, {"n", "1", "p", "s"}), "type"), "1");
    EXPECT_EQ(valueOf(Actions::getAddress("1", "2"), "mapType"), "1");
    EXPECT_EQ(valueOf(Actions::linkDeviceConfirm(watch, "u", "n", "1"), "confirm"), "1");

    // The serial-number variant of ForgotCheck appends SerialNumber after the two keys of the
    // plain form rather than inserting it between them.
    const auto withSerial = Actions::forgotCheckWithSerialNumber("p", "SN1");
    EXPECT_EQ(keysOf(withSerial), (Keys{"phoneNumber", "project", "SerialNumber"}));
    EXPECT_EQ(keysOf(Actions::forgotCheck("p")), (Keys{"phoneNumber", "project"}));
}

} // namespace
