/*
 * Builds the service's requests, each an action name with an ordered list of named values; nothing
 * here sends them. Most actions start with the account's loginId read from the settings, and those
 * about one watch then take its deviceId from a NamedWatch, so the order is loginId, deviceId,
 * then the action's own values. Other values (push token, languages, time zone, version, user
 * name) are also read from core::UserSettings when the request is built, so a request carries the
 * settings of that moment. Login, the register and forgot actions, and exceptionError carry no
 * loginId.
 */
#include "service/ServiceActions.h"

#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"

namespace {

using Value = ServiceActions::Value;
using Parameters = std::vector<WebServiceParameter>;

// Read at each call and not kept here, so a request built after a setting changes carries the new
// value.
Value setting(const char* key) {
    return core::UserSettings::shared().string(key);
}

// withLoginId puts this first in every request it builds.
WebServiceParameter loginId() {
    return {"loginId", setting("LoginId")};
}

// For example, updateNotification(true, false, true) sends 1, 0, 1.
WebServiceParameter switchValue(const char* key, bool on) {
    return {key, on ? "1" : "0"};
}

// A number the user emptied is sent as "-1".
std::string numberOrMinusOne(const std::string& typed) {
    // Only an empty text is replaced; "0" or a blank typed by the user goes as typed.
    return typed.empty() ? "-1" : typed;
}

WebServiceParameter language(ServiceActions::LanguageSource source) {
    // Phone picks currentLanguage_phone and Watch picks currentLanguage; either way the key sent
    // is language.
    return {"language", setting(source == ServiceActions::LanguageSource::Phone ? "currentLanguage_phone"
                                                                                : "currentLanguage")};
}

// The watch's stored language and time zone, which most settings forms end with.
void appendWatchLanguageAndTimeZone(Parameters& parameters) {
    // Appended after the form's own values, so these two are the last parameters.
    parameters.push_back(language(ServiceActions::LanguageSource::Watch));
    parameters.push_back({"timeZone", setting("currentTimezone")});
}

ServiceRequest withLoginId(std::string action, Parameters rest = {}) {
    // loginId comes first and the action's own values follow in the order given; with no values,
    // the request holds loginId alone.
    Parameters parameters{loginId()};
    parameters.insert(parameters.end(), std::make_move_iterator(rest.begin()),
                      std::make_move_iterator(rest.end()));
    return {std::move(action), std::move(parameters)};
}

ServiceRequest forDevice(std::string action, const NamedWatch& watch, Parameters rest = {}) {
    // deviceId is put before the action's values, and withLoginId then puts loginId before it;
    // getDeviceSet, for example, sends loginId, deviceId.
    rest.insert(rest.begin(), WebServiceParameter{"deviceId", watch.deviceId()});
    return withLoginId(std::move(action), std::move(rest));
}

} // namespace

ServiceRequest ServiceActions::login(const Value& phoneNumber, const Value& passWord) {
    // loginType is fixed at "2", the pToken setting goes under appleId, and the language is the
    // phone's.
    return {"Login",
            {{"loginType", "2"},
             {"phoneNumber", phoneNumber},
             {"passWord", passWord},
             {"appleId", setting("pToken")},
             {"project", kProject},
             language(LanguageSource::Phone),
             {"version", setting("currentVersion")}}};
}

ServiceRequest ServiceActions::registerCheck(const std::string& phoneNumber) {
    // phoneCode is the hex MD5 of the phone number as core::md5Hex writes it, sent next to the
    // number itself.
    return {"RegisterCheck",
            {{"phoneNumber", phoneNumber}, {"phoneCode", core::md5Hex(phoneNumber)}, {"project", kProject}}};
}

ServiceRequest ServiceActions::registerAccount(const std::string& phoneNumber, const Value& checkNumber,
                                               const Value& passWord) {
    // Unlike login, appleId goes empty here.
    return {"Register",
            {{"phoneNumber", phoneNumber},
             {"phoneCode", core::md5Hex(phoneNumber)},
             {"checkNumber", checkNumber},
             {"passWord", passWord},
             {"appleId", ""},
             {"project", kProject},
             language(LanguageSource::Phone),
             {"version", setting("currentVersion")}}};
}

ServiceRequest ServiceActions::forgotCheck(const Value& phoneNumber) {
    // Both ForgotCheck forms share the action; this one carries no SerialNumber key at all, not an
    // empty one.
    return {"ForgotCheck", {{"phoneNumber", phoneNumber}, {"project", kProject}}};
}

ServiceRequest ServiceActions::forgotCheckWithSerialNumber(const Value& phoneNumber,
                                                           const Value& serialNumber) {
    return {"ForgotCheck",
            {{"phoneNumber", phoneNumber}, {"project", kProject}, {"SerialNumber", serialNumber}}};
}

ServiceRequest ServiceActions::forgot(const Value& phoneNumber, const Value& checkNumber,
                                      const Value& passWord, const Value& serialNumber) {
    // SerialNumber comes after project and before the phone's language and the version.
    return {"Forgot",
            {{"phoneNumber", phoneNumber},
             {"checkNumber", checkNumber},
             {"passWord", passWord},
             {"appleId", ""},
             {"project", kProject},
             {"SerialNumber", serialNumber},
             language(LanguageSource::Phone),
             {"version", setting("currentVersion")}}};
}

ServiceRequest ServiceActions::exceptionError(const Value& error) {
    return {"ExceptionError", {{"error", error}}};
}

ServiceRequest ServiceActions::changePassword(const Value& passWord, const Value& newPassword) {
    return withLoginId("ChangePassword", {{"passWord", passWord}, {"newPassword", newPassword}});
}

ServiceRequest ServiceActions::checkAppVersion() {
    // Carries loginId alone, as do loginOut, getNotification, getFeedback and getDeviceList.
    return withLoginId("CheckAppVersion");
}

ServiceRequest ServiceActions::loginOut() {
    return withLoginId("LoginOut");
}

ServiceRequest ServiceActions::getNotification() {
    return withLoginId("GetNotification");
}

ServiceRequest ServiceActions::updateNotification(bool notification, bool notificationSound,
                                                  bool notificationVibration) {
    // The three switches follow loginId in this order.
    return withLoginId("UpdateNotification", {switchValue("notification", notification),
                                              switchValue("notificationSound", notificationSound),
                                              switchValue("notificationVibration", notificationVibration)});
}

ServiceRequest ServiceActions::feedback(const Value& content) {
    return withLoginId("Feedback", {{"content", content}});
}

ServiceRequest ServiceActions::getFeedback() {
    return withLoginId("GetFeedback");
}

ServiceRequest ServiceActions::deleteFeedback(const Value& feedbackId) {
    return withLoginId("DeleteFeedback", {{"feebackId", feedbackId}}); // the service's spelling
}

ServiceRequest ServiceActions::getAddress(const Value& lat, const Value& lng) {
    // mapType is fixed at "1"; lat and lng follow as given.
    return withLoginId("GetAddress", {{"mapType", "1"}, {"lat", lat}, {"lng", lng}});
}

ServiceRequest ServiceActions::getDeviceHistory(const NamedWatch& watch, const Value& startTime,
                                                const Value& endTime, const std::string& pageIndex,
                                                const std::string& pageSize) {
    // The order sent is loginId, deviceId, startTime, endTime, pageIndex, pageSize. Index and size
    // are text, so their format is the caller's.
    return forDevice(
        "GetDeviceHistory", watch,
        {{"startTime", startTime}, {"endTime", endTime}, {"pageIndex", pageIndex}, {"pageSize", pageSize}});
}

ServiceRequest ServiceActions::getDeviceList() {
    // No watch is named here; only loginId goes.
    return withLoginId("GetDeviceList");
}

ServiceRequest ServiceActions::getDeviceDetail(const NamedWatch& watch) {
    return forDevice("GetDeviceDetail", watch);
}

ServiceRequest ServiceActions::getDeviceSet(const NamedWatch& watch) {
    return forDevice("GetDeviceSet", watch);
}

ServiceRequest ServiceActions::refreshDeviceState(const NamedWatch& watch) {
    return forDevice("RefreshDeviceState", watch);
}

ServiceRequest ServiceActions::releaseBound(const NamedWatch& watch) {
    return forDevice("ReleaseBound", watch);
}

ServiceRequest ServiceActions::linkDeviceCheck(const Value& bindNumber) {
    // The watch is named by the bindNumber the user gives, not by a NamedWatch.
    return withLoginId("LinkDeviceCheck", {{"bindNumber", bindNumber}});
}

ServiceRequest ServiceActions::linkDevice(const Value& name, const Value& bindNumber, LanguageSource source) {
    // The language comes from the chosen source and the time zone from currentTimezone; both
    // follow name and bindNumber.
    return withLoginId("LinkDevice", {{"name", name},
                                      {"bindNumber", bindNumber},
                                      language(source),
                                      {"timeZone", setting("currentTimezone")}});
}

ServiceRequest ServiceActions::linkDeviceWithRelation(const Value& photo, const Value& name,
                                                      const Value& bindNumber, LanguageSource source) {
    // The same LinkDevice action as linkDevice, with photo sent first.
    return withLoginId("LinkDevice", {{"photo", photo},
                                      {"name", name},
                                      {"bindNumber", bindNumber},
                                      language(source),
                                      {"timeZone", setting("currentTimezone")}});
}

ServiceRequest ServiceActions::linkDeviceConfirm(const NamedWatch& watch, const Value& userId,
                                                 const Value& name, const Value& photo) {
    // confirm is fixed at "1" and comes after userId, name and photo.
    return forDevice("LinkDeviceConfirm", watch,
                     {{"userId", userId}, {"name", name}, {"photo", photo}, {"confirm", "1"}});
}

ServiceRequest ServiceActions::sendDeviceCommand(const NamedWatch& watch, DeviceCommand command) {
    // The service reads the fourth key in three spellings, by command.
    switch (command) {
    case DeviceCommand::Monitor:
        return forDevice("SendDeviceCommand", watch,
                         {{"commandType", "Monitor"}, {"Paramter", setting("QVusername")}});
    case DeviceCommand::PowerOff:
        return forDevice("SendDeviceCommand", watch, {{"commandType", "PowerOff"}, {"Paramter", ""}});
    case DeviceCommand::Find:
        return forDevice("SendDeviceCommand", watch, {{"commandType", "Find"}, {"Paramter", ""}});
    case DeviceCommand::DeviceReset:
        return forDevice("SendDeviceCommand", watch, {{"commandType", "DeviceReset"}, {"paramter", "1"}});
    case DeviceCommand::DeviceRecovery:
        return forDevice("SendDeviceCommand", watch, {{"commandType", "DeviceRecovery"}, {"paramter", "1"}});
    case DeviceCommand::TakePhoto:
        // TakePhoto leaves the switch. The return below serves it and any value the switch does
        // not list.
        break;
    }
    return forDevice("SendDeviceCommand", watch, {{"commandType", "TakePhoto"}, {"parameter", ""}});
}

ServiceRequest ServiceActions::updateDeviceBabyName(const NamedWatch& watch, const Value& babyName) {
    // Each UpdateDevice builder here sends only the fields it changes, after loginId and deviceId.
    return forDevice("UpdateDevice", watch, {{"babyName", babyName}});
}

ServiceRequest ServiceActions::updateDevicePhoneNumber(const NamedWatch& watch, const Value& phoneNumber) {
    return forDevice("UpdateDevice", watch, {{"phoneNumber", phoneNumber}});
}

ServiceRequest ServiceActions::updateDevicePhoneCornet(const NamedWatch& watch,
                                                       const std::string& phoneCornet) {
    // An emptied short number goes as "-1".
    return forDevice("UpdateDevice", watch, {{"phoneCornet", numberOrMinusOne(phoneCornet)}});
}

ServiceRequest ServiceActions::updateDeviceSchool(const NamedWatch& watch, const Value& schoolAddress,
                                                  const Value& schoolLat, const Value& schoolLng) {
    // Address, latitude and longitude travel together in one request.
    return forDevice("UpdateDevice", watch,
                     {{"schoolAddress", schoolAddress}, {"schoolLat", schoolLat}, {"schoolLng", schoolLng}});
}

ServiceRequest ServiceActions::updateDeviceHome(const NamedWatch& watch, const Value& homeAddress,
                                                const Value& homeLat, const Value& homeLng) {
    return forDevice("UpdateDevice", watch,
                     {{"homeAddress", homeAddress}, {"homeLat", homeLat}, {"homeLng", homeLng}});
}

ServiceRequest ServiceActions::updateDeviceLatestTime(const NamedWatch& watch, const Value& latestTime) {
    return forDevice("UpdateDevice", watch, {{"latestTime", latestTime}});
}

ServiceRequest ServiceActions::updateDeviceProfile(const NamedWatch& watch, const ProfileForm& form) {
    // The photo goes as core::hexText of the PNG bytes, and both numbers go through
    // numberOrMinusOne.
    return forDevice("UpdateDevice", watch,
                     {{"babyName", form.babyName},
                      {"photo", core::hexText(form.photoPng)},
                      {"phoneNumber", numberOrMinusOne(form.phoneNumber)},
                      {"phoneCornet", numberOrMinusOne(form.phoneCornet)}});
}

ServiceRequest ServiceActions::updateDeviceProfileDetails(const NamedWatch& watch,
                                                          const ProfileDetailsForm& form) {
    // Unlike updateDeviceProfile, phoneNumber goes as typed here, so an empty one is sent empty;
    // only phoneCornet becomes "-1".
    return forDevice("UpdateDevice", watch,
                     {{"babyName", form.babyName},
                      {"photo", core::hexText(form.photoPng)},
                      {"phoneNumber", form.phoneNumber},
                      {"phoneCornet", numberOrMinusOne(form.phoneCornet)},
                      {"gender", form.gender},
                      {"birthday", form.birthday},
                      {"grade", form.grade}});
}

ServiceRequest ServiceActions::updateDeviceSetSettings(const NamedWatch& watch,
                                                       const WatchSettingsForm& form) {
    // language and timeZone go as empty texts here, while the power, alarm and class forms send
    // the stored ones.
    return forDevice("UpdateDeviceSet", watch,
                     {{"setInfo", form.setInfo},
                      {"brightScreen", form.brightScreen},
                      {"locationMode", form.locationMode},
                      {"locationTime", form.locationTime},
                      {"flowerNumber", form.flowerNumber},
                      {"sosMsgswitch", form.sosMsgswitch},
                      {"language", ""},
                      {"timeZone", ""}});
}

ServiceRequest ServiceActions::updateDeviceSetPowerSchedule(const NamedWatch& watch, const Value& timeClose,
                                                            const Value& timeOpen) {
    // The order is timeClose, timeOpen, then the watch's language and time zone.
    Parameters parameters{{"timeClose", timeClose}, {"timeOpen", timeOpen}};
    appendWatchLanguageAndTimeZone(parameters);
    return forDevice("UpdateDeviceSet", watch, std::move(parameters));
}

ServiceRequest ServiceActions::updateDeviceSetAlarms(const NamedWatch& watch, const AlarmsForm& form) {
    // The three weekly masks come before the three alarm times.
    Parameters parameters{{"weekAlarm1", form.weekAlarm1}, {"weekAlarm2", form.weekAlarm2},
                          {"weekAlarm3", form.weekAlarm3}, {"alarm1", form.alarm1},
                          {"alarm2", form.alarm2},         {"alarm3", form.alarm3}};
    appendWatchLanguageAndTimeZone(parameters);
    return forDevice("UpdateDeviceSet", watch, std::move(parameters));
}

ServiceRequest ServiceActions::updateDeviceSetHealth(const NamedWatch& watch, HealthCalculation calculation,
                                                     const Value& value) {
    // Step and Sleep pick their own keys; every other value picks hrCalculate.
    const char* key = calculation == HealthCalculation::Step    ? "stepCalculate"
                      : calculation == HealthCalculation::Sleep ? "sleepCalculate"
                                                                : "hrCalculate";
    // Only that one key is sent, with no language or time zone.
    return forDevice("UpdateDeviceSet", watch, {{key, value}});
}

ServiceRequest ServiceActions::updateDeviceSetClassTimes(const NamedWatch& watch, const Value& classDisable1,
                                                         const Value& classDisable2,
                                                         const Value& weekDisable) {
    Parameters parameters{
        {"classDisable1", classDisable1}, {"classDisable2", classDisable2}, {"weekDisable", weekDisable}};
    appendWatchLanguageAndTimeZone(parameters);
    return forDevice("UpdateDeviceSet", watch, std::move(parameters));
}

ServiceRequest ServiceActions::getDeviceHistory(const NamedWatch& watch, const std::string& day) {
    // Covers a whole day on one page: "<day> 00:00:00" to "<day> 23:59:59", page "1" of size
    // "99999". day is inserted as given.
    return getDeviceHistory(watch, day + " 00:00:00", day + " 23:59:59", "1", "99999");
}

ServiceRequest ServiceActions::getGeoFenceList(const NamedWatch& watch) {
    return forDevice("GetGeoFenceList", watch);
}

ServiceRequest ServiceActions::saveGeoFence(const NamedWatch& watch, const GeoFenceForm& form) {
    // Built with withLoginId, not forDevice, so deviceId sits between exit and latAndLng instead
    // of right after loginId; entry, exit and enable go as "1" or "0".
    return withLoginId("SaveGeoFence", {{"geoFenceId", form.geoFenceId},
                                        {"fenceName", form.fenceName},
                                        switchValue("entry", form.entry),
                                        switchValue("exit", form.exit),
                                        {"deviceId", watch.deviceId()},
                                        {"latAndLng", form.latAndLng},
                                        switchValue("enable", form.enable)});
}

ServiceRequest ServiceActions::deleteGeoFence(const Value& geoFenceId) {
    // Only the fence is named, not a watch.
    return withLoginId("DeleteGeoFence", {{"geoFenceId", geoFenceId}});
}

ServiceRequest ServiceActions::schoolGuardian(const NamedWatch& watch) {
    return forDevice("SchoolGuardian", watch);
}

ServiceRequest ServiceActions::updateGuard(const NamedWatch& watch, bool offOn) {
    // offOn goes as "1" or "0".
    return forDevice("UpdateGuard", watch, {switchValue("offOn", offOn)});
}

ServiceRequest ServiceActions::getDeviceContact(const NamedWatch& watch) {
    return forDevice("GetDeviceContact", watch);
}

ServiceRequest ServiceActions::addContact(const NamedWatch& watch, const AddContactForm& form) {
    // type is fixed at "1", ahead of the form's four values.
    return forDevice("AddContact", watch,
                     {{"type", "1"},
                      {"name", form.name},
                      {"photo", form.photo},
                      {"phoneNum", form.phoneNum},
                      {"phoneShort", form.phoneShort}});
}

ServiceRequest ServiceActions::editRelationNumber(const Value& deviceContactId, ContactNumberField field,
                                                  const std::string& typedNumber) {
    // field picks the key, phoneShort or phoneNumber; an empty typed number goes as "-1".
    return withLoginId("EditRelation",
                       {{"deviceContactId", deviceContactId},
                        {field == ContactNumberField::PhoneShort ? "phoneShort" : "phoneNumber",
                         numberOrMinusOne(typedNumber)}});
}

ServiceRequest ServiceActions::editRelation(const Value& name, const Value& photo,
                                            const Value& deviceContactId) {
    // The same action as editRelationNumber, with deviceContactId last here rather than first.
    return withLoginId("EditRelation",
                       {{"name", name}, {"photo", photo}, {"deviceContactId", deviceContactId}});
}

ServiceRequest ServiceActions::deleteContact(const Value& deviceContactId) {
    return withLoginId("DeleteContact", {{"deviceContactId", deviceContactId}});
}

ServiceRequest ServiceActions::editHeadImg(const Value& deviceContactId, std::string_view headImgPng) {
    // The image bytes go under headImg as core::hexText.
    return withLoginId("EditHeadImg",
                       {{"deviceContactId", deviceContactId}, {"headImg", core::hexText(headImgPng)}});
}

ServiceRequest ServiceActions::getBabyFriendList(const NamedWatch& watch, const FriendEntry& entry,
                                                 FriendListOrder order) {
    // "FriendDevicedId" is the service's spelling.
    if (order == FriendListOrder::RelationshipFirst)
        return forDevice("GetBabyFriendList", watch,
                         {{"DeviceFriendId", entry.deviceFriendId},
                          {"Relationship", entry.relationship},
                          {"FriendDevicedId", entry.friendDeviceId},
                          {"Name", entry.name},
                          {"Phone", entry.phone}});
    // The default order puts Phone second and Relationship fourth; both orders send the same five
    // keys.
    return forDevice("GetBabyFriendList", watch,
                     {{"DeviceFriendId", entry.deviceFriendId},
                      {"Phone", entry.phone},
                      {"FriendDevicedId", entry.friendDeviceId},
                      {"Relationship", entry.relationship},
                      {"Name", entry.name}});
}

ServiceRequest ServiceActions::deleteBabyFriend(const Value& deviceFriendId) {
    return withLoginId("DeleteBabyFriend", {{"DeviceFriendId", deviceFriendId}});
}

ServiceRequest ServiceActions::updateBabyFriendName(const NamedWatch& watch, const Value& deviceFriendId,
                                                    const Value& name) {
    return forDevice("UpdateBabyFriendName", watch, {{"DeviceFriendId", deviceFriendId}, {"Name", name}});
}

ServiceRequest ServiceActions::sendDeviceVoice(const NamedWatch& watch, std::string_view recording,
                                               long long length) {
    // The raw recording is hex-encoded here and passed on; callers already holding the hex call
    // sendDeviceVoiceHex and skip this step.
    return sendDeviceVoiceHex(watch, core::hexText(recording), length);
}

ServiceRequest ServiceActions::sendDeviceVoiceHex(const NamedWatch& watch, std::string recordingHex,
                                                  long long length) {
    // length goes as decimal text through core::numberText, and msgtype "0" marks a recording;
    // sendDeviceText sends "1" under the same action.
    return forDevice(
        "SendDeviceVoice", watch,
        {{"voice", std::move(recordingHex)}, {"length", core::numberText(length)}, {"msgtype", "0"}});
}

ServiceRequest ServiceActions::sendDeviceText(const NamedWatch& watch, const Value& text, long long length) {
    // The text itself goes under the voice key, in the same action a recording uses.
    return forDevice("SendDeviceVoice", watch,
                     {{"voice", text}, {"length", core::numberText(length)}, {"msgtype", "1"}});
}

ServiceRequest ServiceActions::getDeviceVoice(const NamedWatch& watch) {
    return forDevice("GetDeviceVoice", watch);
}

ServiceRequest ServiceActions::getMessage(const NamedWatch& watch) {
    return forDevice("GetMessage", watch);
}

ServiceRequest ServiceActions::getDevicePhoto(const NamedWatch& watch) {
    return forDevice("GetDevicePhoto", watch);
}

ServiceRequest ServiceActions::deleteDevicePhoto(const NamedWatch& watch, const Value& devicePhotoId) {
    return forDevice("DeleteDevicePhoto", watch, {{"DevicePhotoId", devicePhotoId}});
}

ServiceRequest ServiceActions::getDeviceSMS(const NamedWatch& watch) {
    return forDevice("GetDeviceSMS", watch);
}

ServiceRequest ServiceActions::saveDeviceSMS(const NamedWatch& watch, const Value& phone,
                                             const Value& content) {
    // phone comes before content, after loginId and deviceId.
    return forDevice("SaveDeviceSMS", watch, {{"phone", phone}, {"content", content}});
}

ServiceRequest ServiceActions::updateSmsOrder(const NamedWatch& watch, const SmsOrderForm& form) {
    // The three values go in the order smsNumber, smsBalanceKey, smsFlowKey.
    return forDevice("UpdateSmsOrder", watch,
                     {{"smsNumber", form.smsNumber},
                      {"smsBalanceKey", form.smsBalanceKey},
                      {"smsFlowKey", form.smsFlowKey}});
}
