/*
 * Turns JSON entries from the service into the store's row types, reading one key per field
 * through net::jsonText. The bind number or DeviceID that keys settings, contacts and locations
 * comes from the caller, not from the JSON. Settings unpack dash-separated strings by position, so
 * a short string leaves its later fields absent.
 */
#include "screenkit/WatchRecords.h"

#include "platform/core/Text.h"
#include "platform/net/Json.h"

namespace {

using nlohmann::json;
using Text = std::optional<std::string>;

// Every record reads through this one wrapper, so a change to how text is taken from JSON reaches
// all of them.
Text field(const json& object, const char* key) {
    return net::jsonText(object, key);
}

// Element n of the text split at every "-"; nothing when the text is absent or has fewer parts.
Text part(const Text& text, std::size_t index) {
    if (!text)
        return std::nullopt;
    const std::vector<std::string> parts = core::split(*text, "-");
    // An index at or beyond the number of parts gives nothing, so a SetInfo shorter than expected
    // leaves its trailing settings absent rather than failing.
    if (index >= parts.size())
        return std::nullopt;
    return parts[index];
}

} // namespace

// Copies each listed key as it stands, with no check or conversion. Keys in the entry beyond these
// are ignored.
DeviceModel watchRecord(const nlohmann::json& entry) {
    DeviceModel watch;
    watch.ActiveDate = field(entry, "ActiveDate");
    watch.BabyName = field(entry, "BabyName");
    watch.BindNumber = field(entry, "BindNumber");
    watch.DeviceType = field(entry, "DeviceType");
    watch.Birthday = field(entry, "Birthday");
    watch.CreateTime = field(entry, "CreateTime");
    watch.CurrentFirmware = field(entry, "CurrentFirmware");
    watch.DeviceID = field(entry, "DeviceID");
    watch.DeviceModelID = field(entry, "DeviceModelID");
    watch.Firmware = field(entry, "Firmware");
    watch.Gender = field(entry, "Gender");
    watch.Grade = field(entry, "Grade");
    watch.HireExpireDate = field(entry, "HireExpireDate");
    watch.Date = field(entry, "Date");
    watch.HomeAddress = field(entry, "HomeAddress");
    watch.HomeLat = field(entry, "HomeLat");
    watch.HomeLng = field(entry, "HomeLng");
    watch.IsGuard = field(entry, "IsGuard");
    watch.Password = field(entry, "Password");
    watch.PhoneCornet = field(entry, "PhoneCornet");
    watch.PhoneNumber = field(entry, "PhoneNumber");
    watch.Photo = field(entry, "Photo");
    watch.SchoolAddress = field(entry, "SchoolAddress");
    watch.SchoolLat = field(entry, "SchoolLat");
    watch.SchoolLng = field(entry, "SchoolLng");
    watch.SerialNumber = field(entry, "SerialNumber");
    watch.UpdateTime = field(entry, "UpdateTime");
    watch.UserId = field(entry, "UserId");
    watch.SetVersionNO = field(entry, "SetVersionNO");
    watch.ContactVersionNO = field(entry, "ContactVersionNO");
    watch.OperatorType = field(entry, "OperatorType");
    watch.SmsNumber = field(entry, "SmsNumber");
    watch.SmsBalanceKey = field(entry, "SmsBalanceKey");
    watch.SmsFlowKey = field(entry, "SmsFlowKey");
    watch.LatestTime = field(entry, "LatestTime");
    return watch;
}

DeviceSetModel settingsRecord(const Text& bindNumber, const json& set) {
    // SetInfo packs the switches into one dash-separated string, and ClassDisabled1 and
    // ClassDisabled2 each hold two values in the same way.
    const Text setInfo = field(set, "SetInfo");
    const Text morning = field(set, "ClassDisabled1");
    const Text afternoon = field(set, "ClassDisabled2");
    DeviceSetModel settings;
    settings.BindNumber = bindNumber;
    // Positions count from the left, so part 0 is WatchInformationShock and part 11 is AutoAnswer.
    // For example, with parts p0 to p11, AutoAnswer gets p11.
    settings.AutoAnswer = part(setInfo, 11);
    settings.ReportCallsPosition = part(setInfo, 10);
    settings.BodyFeelingAnswer = part(setInfo, 9);
    settings.ExtendEmergencyPower = part(setInfo, 8);
    settings.ClassDisable = part(setInfo, 7);
    settings.TimeSwitchMachine = part(setInfo, 6);
    settings.RefusedStrangerCalls = part(setInfo, 5);
    settings.WatchOffAlarm = part(setInfo, 4);
    settings.WatchCallVoice = part(setInfo, 3);
    settings.WatchCallVibrate = part(setInfo, 2);
    settings.WatchInformationSound = part(setInfo, 1);
    settings.WatchInformationShock = part(setInfo, 0);
    // ClassDisabled1 and 2 come from parts 0 and 1 of the first string, and ClassDisabled3 and 4
    // from parts 0 and 1 of the second.
    settings.ClassDisabled1 = part(morning, 0);
    settings.ClassDisabled2 = part(morning, 1);
    settings.ClassDisabled3 = part(afternoon, 0);
    settings.ClassDisabled4 = part(afternoon, 1);
    settings.WeekDisabled = field(set, "WeekDisabled");
    settings.TimerOpen = field(set, "TimerOpen");
    settings.TimerClose = field(set, "TimerClose");
    settings.BrightScreen = field(set, "BrightScreen");
    // Several store fields differ in case from their JSON keys, so each pairing has to be kept by
    // hand whenever either side changes.
    settings.weekAlarm1 = field(set, "WeekAlarm1");
    settings.weekAlarm2 = field(set, "WeekAlarm2");
    settings.weekAlarm3 = field(set, "WeekAlarm3");
    settings.alarm1 = field(set, "Alarm1");
    settings.alarm2 = field(set, "Alarm2");
    settings.alarm3 = field(set, "Alarm3");
    settings.locationMode = field(set, "LocationMode");
    settings.locationTime = field(set, "LocationTime");
    settings.flowerNumber = field(set, "FlowerNumber");
    settings.StepCalculate = field(set, "StepCalculate");
    settings.SleepCalculate = field(set, "SleepCalculate");
    settings.HrCalculate = field(set, "HrCalculate");
    settings.SosMsgswitch = field(set, "SosMsgswitch");
    // TimeZone and Language are not read from the entry; they are set to empty strings rather than
    // left absent.
    settings.TimeZone = "";
    settings.Language = "";
    return settings;
}

ContactModel contactRecord(const Text& bindNumber, const json& item) {
    ContactModel contact;
    // The contact's bind number is not read from the item; the caller supplies it.
    contact.BindNumber = bindNumber;
    contact.DeviceContactId = field(item, "DeviceContactId");
    contact.Relationship = field(item, "Relationship");
    contact.Photo = field(item, "Photo");
    contact.PhoneNumber = field(item, "PhoneNumber");
    contact.PhoneShort = field(item, "PhoneShort");
    contact.Type = field(item, "Type");
    // ObjectId is what PendingAssociationRow compares requesters by, so a service row keeps
    // whatever ObjectId the item holds.
    contact.ObjectId = field(item, "ObjectId");
    contact.HeadImg = field(item, "HeadImg");
    return contact;
}

LocationModel stateRecord(const Text& deviceId, const json& state) {
    LocationModel location;
    // Location rows are keyed by the caller's DeviceID, unlike settings and contacts, which take a
    // bind number.
    location.Device = deviceId;
    location.Altitude = field(state, "Altitude");
    location.Course = field(state, "Course");
    location.LocationType = field(state, "LocationType");
    location.CreateTime = field(state, "CreateTime");
    location.Electricity = field(state, "Electricity");
    location.GSM = field(state, "GSM");
    location.Step = field(state, "Step");
    location.Health = field(state, "Health");
    location.Latitude = field(state, "Latitude");
    location.Longitude = field(state, "Longitude");
    location.Online = field(state, "Online");
    location.SatelliteNumber = field(state, "SatelliteNumber");
    location.ServerTime = field(state, "ServerTime");
    location.Speed = field(state, "Speed");
    location.UpdateTime = field(state, "UpdateTime");
    location.DeviceTime = field(state, "DeviceTime");
    return location;
}
