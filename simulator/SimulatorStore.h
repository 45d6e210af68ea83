#pragma once

#include "platform/db/Connection.h"
#include "simulator/GeoFenceTable.h"
#include "simulator/GuardDayTable.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace simulator {

// The exception reports the state keeps: the newest, at most `count`, and older ones only while the
// texts kept stay within `bytes` (the newest is always kept).
struct ReportLimits {
    std::size_t count = 1000;
    std::size_t bytes = std::size_t{16} << 20;
};

// The simulated service's state in SQLite: accounts (passwords kept as salted hashes, and the push
// token of the phone that signed in last), watches with their bindings to accounts, pending
// association requests, verification codes sent to phone numbers, pending notification entries,
// unread counts, exception reports and the chat's messages (read and written by ChatMessages).
// A watch is kept as the JSON entry that "GetDeviceList" lists (its 35 fields, "DeviceSet",
// "DeviceState", "ContactArr"), so that actions read and change it field by field.
//
// Fixtures are JSON documents (see fixtures/demo.json):
//   {"accounts": [{"LoginId", "PhoneNumber", "Password", "UserId", "Name", "UserType", "Notification",
//                  "NotificationSound", "NotificationVibration", "Devices": [DeviceID...],
//                  "SessionValid": true}],
//    "devices": [<deviceList entry>],
//    "notifications": [{"LoginId", "Type", "DeviceID", "Content", "Message"}],
//    "unread": [{"LoginId", "DeviceID", "Voice", "Message", "SMS", "Photo"}],
//    "friendships": [{"DeviceID", "DeviceFriendId", "Phone", "FriendDeviceId", "Relationship", "Name"}]}
// Friendships belong to one watch each ("DeviceID"); pictures uploaded by the application are kept
// as their hexadecimal text under server paths of their own.
//    "geofences": [<GeoFenceTable entry>], "guardDays": [{"DeviceID", <GuardDayTable day>}]}
class SimulatorStore {
public:
    struct Account {
        std::string loginId;
        std::string phoneNumber;
        nlohmann::json record; // the fixture's fields but the password and the devices
        bool sessionValid = true;
        std::string language; // the language code of the last sign-in ("1", "2", "3"); empty before one
    };
    struct Unread {
        std::string deviceId;
        long long voice = 0, message = 0, sms = 0, photo = 0;
    };
    // An empty path keeps the state in memory.
    explicit SimulatorStore(const std::filesystem::path& file, ReportLimits reportLimits = {});

    bool isOpen() const { return database_ != nullptr; }
    bool hasAccounts();
    // Adds (or replaces, by key) what the fixture holds; answers false with the reason when a part
    // of it cannot be read.
    bool loadFixture(const nlohmann::json& fixture, std::string& problem);

    std::optional<Account> account(const std::string& loginId);
    std::optional<Account> accountByPhoneNumber(const std::string& phoneNumber);
    // The account whose record carries that "UserId".
    std::optional<Account> accountByUserId(const std::string& userId);
    bool passwordMatches(const std::string& loginId, const std::string& password);
    void setPassword(const std::string& loginId, const std::string& password);
    // A new account for the phone number, signed in, with the fields "Register" answers; answers
    // its LoginId (also its UserId).
    std::string createAccount(const std::string& phoneNumber, const std::string& password);
    void recordSignIn(const std::string& loginId, const std::string& appleId, const std::string& language,
                      const std::string& version);
    void setSessionValid(const std::string& loginId, bool valid);
    // Merges the fields into the account's record (a JSON merge patch); false for an unknown account.
    bool updateAccountRecord(const std::string& loginId, const nlohmann::json& fields);
    // The push token ("appleId") the account last signed in with; a token belongs to one account at
    // a time, the one that signed in with it last. Absent after signing out.
    std::optional<std::string> pushToken(const std::string& loginId);
    void clearPushToken(const std::string& loginId);

    // The account's watches in the order they were bound.
    std::vector<nlohmann::json> devicesOf(const std::string& loginId);
    std::optional<nlohmann::json> device(const std::string& deviceId);
    std::optional<nlohmann::json> deviceByBindNumber(const std::string& bindNumber);
    std::optional<nlohmann::json> deviceBySerialNumber(const std::string& serialNumber);
    void saveDevice(const nlohmann::json& entry);
    void bindDevice(const std::string& loginId, const std::string& deviceId);
    // Answers whether there was such a binding.
    bool unbindDevice(const std::string& loginId, const std::string& deviceId);
    // The accounts the watch is bound to, in the order they were bound.
    std::vector<std::string> accountsOf(const std::string& deviceId);
    // The watch's administrator: the bound account whose "UserId" is the watch's "UserId".
    std::optional<std::string> administratorOf(const std::string& deviceId);

    // An account asking to be associated with a watch, until the request is answered.
    void addAssociationRequest(const std::string& deviceId, const std::string& loginId);
    bool hasAssociationRequest(const std::string& deviceId, const std::string& loginId);
    // Removes the request; answers whether there was one.
    bool takeAssociationRequest(const std::string& deviceId, const std::string& loginId);

    void addNotification(const std::string& loginId, const nlohmann::json& entry);
    // The account's pending entries, oldest first; each is delivered once.
    std::vector<nlohmann::json> takeNotifications(const std::string& loginId);
    std::vector<Unread> unread(const std::string& loginId);
    void setUnread(const std::string& loginId, const Unread& counts);

    // The code last sent by short message to the phone number: one per number, replaced by each new
    // one, until it is spent or expires. The serial number is the watch code the recovery names.
    struct VerificationCode {
        std::string code;
        std::string serialNumber;
        long long expiresAtMs = 0; // wall time, milliseconds since the epoch
    };
    void setVerificationCode(const std::string& phoneNumber, const VerificationCode& code);
    std::optional<VerificationCode> verificationCode(const std::string& phoneNumber);
    void removeVerificationCode(const std::string& phoneNumber);
    // The watch's friendships, in the order they were made, each as "GetBabyFriendList" lists it
    // ("DeviceFriendId", "Phone", "FriendDeviceId", "Relationship", "Name").
    std::vector<nlohmann::json> friendsOf(const std::string& deviceId);
    void addFriend(const std::string& deviceId, const nlohmann::json& friendship);
    // The watch that has the friendship, among the given ones; none when none has it.
    std::optional<std::string> friendshipOwner(const std::vector<std::string>& deviceIds,
                                               const std::string& deviceFriendId);
    bool removeFriend(const std::string& deviceId, const std::string& deviceFriendId);
    bool renameFriend(const std::string& deviceId, const std::string& deviceFriendId, const std::string& name);

    // Keeps an uploaded picture (lowercase hexadecimal text of its bytes) under a new server path
    // in the folder ("/Head"), so that no cache holds an older picture under it; answers the path.
    std::string savePicture(const std::string& folder, const std::string& name, const std::string& hex);
    // The bytes of an uploaded picture.
    std::optional<std::string> picture(const std::string& serverPath);

    // Keeps the report, and lets the oldest go past the limits.
    void addExceptionReport(const std::string& text);
    // Oldest first.
    std::vector<std::string> exceptionReports();

    // The geofences and the school guardian's days, in tables of their own. Only while isOpen().
    GeoFenceTable geoFences() { return GeoFenceTable(*database_); }
    GuardDayTable guardDays() { return GuardDayTable(*database_); }

    // For action families that keep tables of their own, made with the rest of the state. Only while
    // isOpen().
    db::Connection& database() { return *database_; }

private:
    std::optional<Account> accountWhere(const std::string& column, const std::string& value);
    bool execute(std::string_view sql, const std::vector<db::Value>& arguments = {});
    std::vector<db::Row> query(std::string_view sql, const std::vector<db::Value>& arguments = {});
    bool loadFixtureParts(const nlohmann::json& fixture, std::string& problem);

    std::unique_ptr<db::Connection> database_;
    ReportLimits reportLimits_;
};

} // namespace simulator
