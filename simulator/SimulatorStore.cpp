/*
 * Keeps the simulator's state in one SQLite database, in a file or in memory, reached only through
 * execute() and query(). The constructor runs the schema; if any statement fails it drops the
 * connection, and from then on every write answers false and every read answers empty. Accounts
 * and watches are stored as a JSON Record plus the columns that lookups need, and account_device
 * binds them, with a per-account Position that fixes each account's order of watches.
 * Notifications and unread counts are queues and counters that the service fills and that polls
 * take. loadFixture() fills all of these inside one transaction.
 */
#include "simulator/SimulatorStore.h"

#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "platform/net/Json.h"

#include <algorithm>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace simulator {
namespace {

using nlohmann::json;

// Run in this order by the constructor. Each statement is a no-op when its effect is already
// there, so reopening a data folder keeps its state. The sqlite_sequence insert works only because
// an AUTOINCREMENT table (notification) was created earlier, which makes SQLite create
// sqlite_sequence. Seeding 5000 makes the first geofence id 5001.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS account (LoginId TEXT PRIMARY KEY, PhoneNumber TEXT UNIQUE, PasswordSalt "
    "TEXT, "
    "PasswordHash TEXT, Record TEXT NOT NULL, SessionValid INTEGER NOT NULL DEFAULT 1, AppleId TEXT, "
    "Language TEXT, "
    "Version TEXT)",
    "CREATE TABLE IF NOT EXISTS device (DeviceID TEXT PRIMARY KEY, BindNumber TEXT, Record TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS account_device (LoginId TEXT NOT NULL, DeviceID TEXT NOT NULL, "
    "Position INTEGER NOT NULL, PRIMARY KEY (LoginId, DeviceID))",
    "CREATE TABLE IF NOT EXISTS association_request (DeviceID TEXT NOT NULL, LoginId TEXT NOT NULL, "
    "PRIMARY KEY (DeviceID, LoginId))",
    "CREATE TABLE IF NOT EXISTS notification (Id INTEGER PRIMARY KEY AUTOINCREMENT, LoginId TEXT NOT NULL, "
    "Record TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS unread (LoginId TEXT NOT NULL, DeviceID TEXT NOT NULL, "
    "Voice INTEGER NOT NULL DEFAULT 0, Message INTEGER NOT NULL DEFAULT 0, SMS INTEGER NOT NULL DEFAULT 0, "
    "Photo INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (LoginId, DeviceID))",
    "CREATE TABLE IF NOT EXISTS verification_code (PhoneNumber TEXT PRIMARY KEY, Code TEXT NOT NULL, "
    "SerialNumber TEXT NOT NULL, ExpiresAtMs INTEGER NOT NULL)",
    // The chat (ChatMessages): each message's file by server path, and the entries not yet handed out.
    "CREATE TABLE IF NOT EXISTS chat_file (Path TEXT PRIMARY KEY, Hex TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS chat_pending (Id INTEGER PRIMARY KEY AUTOINCREMENT, LoginId TEXT NOT NULL, "
    "DeviceID TEXT NOT NULL, Record TEXT NOT NULL)",
    // The message record (MessageRecords): the entries not yet handed out.
    "CREATE TABLE IF NOT EXISTS message_pending (Id INTEGER PRIMARY KEY AUTOINCREMENT, LoginId TEXT NOT NULL, "
    "DeviceID TEXT NOT NULL, Record TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS exception_report (Id INTEGER PRIMARY KEY AUTOINCREMENT, Text TEXT, "
    "ReceivedAt TEXT)",
    "CREATE TABLE IF NOT EXISTS friendship (Id INTEGER PRIMARY KEY AUTOINCREMENT, DeviceID TEXT NOT NULL, "
    "DeviceFriendId TEXT NOT NULL, Phone TEXT, FriendDeviceId TEXT, Relationship TEXT, Name TEXT, "
    "UNIQUE (DeviceID, DeviceFriendId))",
    "CREATE TABLE IF NOT EXISTS uploaded_picture (Id INTEGER PRIMARY KEY AUTOINCREMENT, Path TEXT UNIQUE, "
    "Hex TEXT NOT NULL)",
    // The geofences (GeoFenceTable). Ids start high, so that a fence id never reads as a watch or an
    // account; the start is set once, before the first fence.
    "CREATE TABLE IF NOT EXISTS geofence (Id INTEGER PRIMARY KEY AUTOINCREMENT, DeviceID TEXT NOT NULL, "
    "FenceName TEXT NOT NULL, Entry INTEGER NOT NULL, Exit INTEGER NOT NULL, Enable INTEGER NOT NULL, "
    "Lat TEXT NOT NULL, Lng TEXT NOT NULL, Radii INTEGER NOT NULL)",
    "INSERT OR IGNORE INTO sqlite_sequence (name, seq) SELECT 'geofence', 5000 "
    "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'geofence')",
    // The school guardian's days (GuardDayTable).
    "CREATE TABLE IF NOT EXISTS guard_day (DeviceID TEXT PRIMARY KEY, Record TEXT NOT NULL)",
    // Where each watch's loop lies and how far along it the watch is (WatchRoutes), and the watches
    // whose history is denser than the default (DeviceHistory).
    "CREATE TABLE IF NOT EXISTS route_progress (DeviceID TEXT PRIMARY KEY, OriginLat REAL, "
    "OriginLng REAL, Step INTEGER)",
    "CREATE TABLE IF NOT EXISTS history_interval (DeviceID TEXT PRIMARY KEY, Seconds INTEGER)",
    // The watch's short messages, its photos and the account's feedback, each with the time its
    // later answer is due.
    "CREATE TABLE IF NOT EXISTS device_sms (Id INTEGER PRIMARY KEY AUTOINCREMENT, DeviceID TEXT NOT NULL, "
    "Phone TEXT, SMS TEXT, CreateTime TEXT, Delivered INTEGER NOT NULL DEFAULT 0, DueAt INTEGER)",
    "CREATE TABLE IF NOT EXISTS device_photo (Id INTEGER PRIMARY KEY AUTOINCREMENT, DeviceID TEXT NOT NULL, "
    "Latitude TEXT, Longitude TEXT, CreateTime TEXT, Delivered INTEGER NOT NULL DEFAULT 0, DueAt INTEGER)",
    "CREATE TABLE IF NOT EXISTS feedback (Id INTEGER PRIMARY KEY AUTOINCREMENT, LoginId TEXT NOT NULL, "
    "Question TEXT, CreateTime TEXT, Answer TEXT, HandleTime TEXT, DueAt INTEGER)",
};

// SHA-256 of the salt's hex text followed by the password, returned as hex text. The salt is
// hashed as text, not decoded: salt "ab" with password "x" hashes the three characters "abx".
std::string passwordHash(const std::string& salt, const std::string& password) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const std::string input = salt + password;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr);
    return core::hexText(std::string_view(reinterpret_cast<const char*>(digest), length));
}

// Sixteen random bytes from OpenSSL, as hex text. Each setPassword() takes a new salt, so two
// accounts with the same password store different hashes.
std::string newSalt() {
    unsigned char bytes[16];
    RAND_bytes(bytes, sizeof bytes);
    return core::hexText(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

// Gives empty text when jsonText finds no text under the key. Callers treat empty as "missing", as
// with the DeviceID and LoginId checks in loadFixtureParts().
std::string text(const json& object, const char* key) {
    return net::jsonText(object, key).value_or("");
}

// A NULL column, or text that does not parse as a JSON object, becomes an empty object. Readers of
// Record can therefore call value()/merge_patch without a null check.
json parsed(const std::optional<std::string>& text) {
    return text ? net::parseJsonObject(*text).value_or(json::object()) : json::object();
}

} // namespace

// An empty path opens SQLite's in-memory database, so that state lives only as long as this store.
SimulatorStore::SimulatorStore(const std::filesystem::path& file, ReportLimits reportLimits)
    : database_(db::Connection::open(file.empty() ? std::filesystem::path(":memory:") : file)),
      reportLimits_(reportLimits) {
    // Once a statement fails, database_ is reset and the check skips every later statement,
    // leaving a store whose writes answer false.
    for (const char* table : kSchema) {
        if (database_ && !database_->execute(table))
            database_.reset();
    }
}

// False both without a database and when the statement fails.
bool SimulatorStore::execute(std::string_view sql, const std::vector<db::Value>& arguments) {
    return database_ && database_->execute(sql, arguments);
}

// Empty for no rows, for no database and for a failed query alike, so callers cannot tell these
// apart.
std::vector<db::Row> SimulatorStore::query(std::string_view sql, const std::vector<db::Value>& arguments) {
    if (!database_)
        return {};
    return database_->query(sql, arguments).value_or(std::vector<db::Row>{});
}

bool SimulatorStore::hasAccounts() {
    return !query("SELECT 1 FROM account LIMIT 1").empty();
}

// With no database it answers false and leaves problem unchanged. Otherwise all parts run inside
// database_->transaction, which is handed loadFixtureParts()' answer. problem names the first
// entry that was refused.
bool SimulatorStore::loadFixture(const json& fixture, std::string& problem) {
    if (!fixture.is_object()) {
        problem = "a fixture is a JSON object";
        return false;
    }
    return database_ && database_->transaction([&] { return loadFixtureParts(fixture, problem); });
}

// Sections are read in dependency order: devices before the accounts whose "Devices" bind them,
// then the per-account and per-watch tables. A missing section reads as an empty array. Only the
// checks shown here can fail the load, because the results of the inner writes are not looked at.
bool SimulatorStore::loadFixtureParts(const json& fixture, std::string& problem) {
    for (const json& entry : fixture.value("devices", json::array())) {
        if (text(entry, "DeviceID").empty()) {
            problem = "a device without \"DeviceID\"";
            return false;
        }
        saveDevice(entry);
    }
    for (const json& entry : fixture.value("accounts", json::array())) {
        const std::string loginId = text(entry, "LoginId");
        if (loginId.empty()) {
            problem = "an account without \"LoginId\"";
            return false;
        }
        // Password, Devices and SessionValid go to their own column or table, so the Record kept
        // and later handed out lacks them.
        json record = entry;
        record.erase("Password");
        record.erase("Devices");
        record.erase("SessionValid");
        // An absent SessionValid means valid. Otherwise any nonzero integer is valid:
        // "SessionValid": 0 stores 0 and 2 stores 1.
        const bool sessionValid =
            !entry.contains("SessionValid") || net::jsonInteger(entry["SessionValid"]) != 0;
        // INSERT OR REPLACE deletes any old row with this LoginId, so reloading an account also
        // clears its AppleId, Language and Version. setPassword() then writes a new salt and hash.
        execute(
            "INSERT OR REPLACE INTO account (LoginId, PhoneNumber, Record, SessionValid) VALUES (?, ?, ?, ?)",
            {loginId, text(entry, "PhoneNumber"), record.dump(), sessionValid ? 1 : 0});
        // An account without "Password" gets the hash of the empty password.
        setPassword(loginId, text(entry, "Password"));
        // Bound in array order, which becomes Position 0, 1, … and so the order devicesOf() and
        // unread() report.
        for (const json& deviceId : entry.value("Devices", json::array()))
            bindDevice(loginId, net::jsonText(deviceId).value_or(""));
    }
    // No LoginId check here: an entry without one is queued under the empty LoginId.
    for (const json& entry : fixture.value("notifications", json::array()))
        addNotification(text(entry, "LoginId"), entry);
    for (const json& entry : fixture.value("friendships", json::array())) {
        if (text(entry, "DeviceID").empty() || text(entry, "DeviceFriendId").empty()) {
            problem = "a friendship without \"DeviceID\" or \"DeviceFriendId\"";
            return false;
        }
        addFriend(text(entry, "DeviceID"), entry);
    }
    // save() answering false is what the problem text reports as an id that is no number.
    for (const json& entry : fixture.value("geofences", json::array())) {
        const GeoFenceTable::Fence fence = GeoFenceTable::fromFixture(entry);
        if (fence.deviceId.empty() || !geoFences().save(fence)) {
            problem = "a geofence without \"DeviceID\" or with an id that is no number";
            return false;
        }
    }
    for (const json& entry : fixture.value("guardDays", json::array())) {
        // The day is stored under its DeviceID with that key removed from the record.
        json day = entry;
        day.erase("DeviceID");
        if (text(entry, "DeviceID").empty() || !guardDays().setDay(text(entry, "DeviceID"), day)) {
            problem = "a guard day without \"DeviceID\"";
            return false;
        }
    }
    for (const json& entry : fixture.value("unread", json::array())) {
        setUnread(text(entry, "LoginId"), {text(entry, "DeviceID"), net::jsonInteger(entry, "Voice"),
                                           net::jsonInteger(entry, "Message"), net::jsonInteger(entry, "SMS"),
                                           net::jsonInteger(entry, "Photo")});
    }
    return true;
}

// The column name is pasted into the SQL text and the value is bound. Only fixed column names
// reach it, from account() and accountByPhoneNumber(). Only the first row counts, and SessionValid
// is compared as the text "1".
std::optional<SimulatorStore::Account> SimulatorStore::accountWhere(const std::string& column,
                                                                    const std::string& value) {
    const auto rows = query(
        "SELECT LoginId, PhoneNumber, Record, SessionValid, Language FROM account WHERE " + column + " = ?",
        {value});
    if (rows.empty())
        return std::nullopt;
    const db::Row& row = rows.front();
    return Account{row.column(0).value_or(""), row.column(1).value_or(""), parsed(row.column(2)),
                   row.column(3) == "1", row.column(4).value_or("")};
}

std::optional<SimulatorStore::Account> SimulatorStore::account(const std::string& loginId) {
    return accountWhere("LoginId", loginId);
}

std::optional<SimulatorStore::Account> SimulatorStore::accountByPhoneNumber(const std::string& phoneNumber) {
    return accountWhere("PhoneNumber", phoneNumber);
}

// No column holds UserId, so every account is loaded and its Record compared, one query per
// account. The first match in query order wins, and an empty UserId never matches.
std::optional<SimulatorStore::Account> SimulatorStore::accountByUserId(const std::string& userId) {
    if (userId.empty())
        return std::nullopt;
    for (const auto& row : query("SELECT LoginId FROM account")) {
        auto candidate = account(row.column(0).value_or(""));
        if (candidate && net::jsonText(candidate->record, "UserId").value_or("") == userId)
            return candidate;
    }
    return std::nullopt;
}

// False when the account is unknown or has no salt or hash, as after a row was replaced and before
// setPassword() ran.
bool SimulatorStore::passwordMatches(const std::string& loginId, const std::string& password) {
    const auto rows = query("SELECT PasswordSalt, PasswordHash FROM account WHERE LoginId = ?", {loginId});
    return !rows.empty() && rows[0].column(0) && rows[0].column(1) &&
           passwordHash(*rows[0].column(0), password) == *rows[0].column(1);
}

// Each call draws a fresh salt. An unknown loginId updates nothing.
void SimulatorStore::setPassword(const std::string& loginId, const std::string& password) {
    const std::string salt = newSalt();
    execute("UPDATE account SET PasswordSalt = ?, PasswordHash = ? WHERE LoginId = ?",
            {salt, passwordHash(salt, password), loginId});
}

// The new LoginId is one above the largest leading integer among existing LoginIds, starting from
// 1000. No accounts gives "1001", and "1001" plus "1005" gives "1006". UserId is set to the
// LoginId and Name to the phone number.
std::string SimulatorStore::createAccount(const std::string& phoneNumber, const std::string& password) {
    long long largest = 1000;
    for (const auto& row : query("SELECT LoginId FROM account"))
        largest = std::max(largest, core::leadingInteger(row.column(0).value_or("")));
    const std::string loginId = std::to_string(largest + 1);
    const json record = {{"LoginId", loginId},           {"PhoneNumber", phoneNumber},
                         {"UserId", loginId},            {"Name", phoneNumber},
                         {"UserType", "1"},              {"Notification", "True"},
                         {"NotificationSound", "True"}, {"NotificationVibration", "True"}};
    execute("INSERT INTO account (LoginId, PhoneNumber, Record, SessionValid) VALUES (?, ?, ?, 1)",
            {loginId, phoneNumber, record.dump()});
    setPassword(loginId, password);
    return loginId;
}

// AppleId holds the phone's push token. Taking it from every other account first means this path
// leaves a token on at most one account, the one that signed in last. A sign-in also makes the
// session valid again.
void SimulatorStore::recordSignIn(const std::string& loginId, const std::string& appleId,
                                  const std::string& language, const std::string& version) {
    // The phone now belongs to this account: the one signed in on it before gets no more pushes.
    execute("UPDATE account SET AppleId = NULL WHERE AppleId = ? AND LoginId != ?", {appleId, loginId});
    execute("UPDATE account SET AppleId = ?, Language = ?, Version = ?, SessionValid = 1 WHERE LoginId = ?",
            {appleId, language, version, loginId});
}

void SimulatorStore::setSessionValid(const std::string& loginId, bool valid) {
    execute("UPDATE account SET SessionValid = ? WHERE LoginId = ?", {valid ? 1 : 0, loginId});
}

// JSON merge patch: {"Name":"A","Tag":null} sets Name and removes Tag, and nested objects merge
// key by key.
bool SimulatorStore::updateAccountRecord(const std::string& loginId, const nlohmann::json& fields) {
    auto found = account(loginId);
    if (!found)
        return false;
    found->record.merge_patch(fields);
    return execute("UPDATE account SET Record = ? WHERE LoginId = ?", {found->record.dump(), loginId});
}

// None when the account is unknown or its AppleId is NULL or empty, as after clearPushToken() or
// after another account signed in with the token.
std::optional<std::string> SimulatorStore::pushToken(const std::string& loginId) {
    const auto rows = query("SELECT AppleId FROM account WHERE LoginId = ?", {loginId});
    if (rows.empty() || !rows[0].column(0) || rows[0].column(0)->empty())
        return std::nullopt;
    return rows[0].column(0);
}

void SimulatorStore::clearPushToken(const std::string& loginId) {
    execute("UPDATE account SET AppleId = NULL WHERE LoginId = ?", {loginId});
}

// Ordered by the account's Position. The inner join drops bindings whose DeviceID has no device
// row.
std::vector<json> SimulatorStore::devicesOf(const std::string& loginId) {
    std::vector<json> devices;
    for (const auto& row : query("SELECT device.Record FROM account_device JOIN device USING (DeviceID) "
                                 "WHERE account_device.LoginId = ? ORDER BY account_device.Position",
                                 {loginId}))
        devices.push_back(parsed(row.column(0)));
    return devices;
}

std::optional<json> SimulatorStore::device(const std::string& deviceId) {
    const auto rows = query("SELECT Record FROM device WHERE DeviceID = ?", {deviceId});
    if (rows.empty())
        return std::nullopt;
    return parsed(rows[0].column(0));
}

// A BindNumber column is not unique, so the first matching row is taken.
std::optional<json> SimulatorStore::deviceByBindNumber(const std::string& bindNumber) {
    const auto rows = query("SELECT Record FROM device WHERE BindNumber = ?", {bindNumber});
    if (rows.empty())
        return std::nullopt;
    return parsed(rows[0].column(0));
}

// Matches on the Record's "SerialNumber" through json_extract. An empty serial number is answered
// without a query.
std::optional<json> SimulatorStore::deviceBySerialNumber(const std::string& serialNumber) {
    if (serialNumber.empty())
        return std::nullopt;
    const auto rows =
        query("SELECT Record FROM device WHERE json_extract(Record, '$.SerialNumber') = ?", {serialNumber});
    if (rows.empty())
        return std::nullopt;
    return parsed(rows[0].column(0));
}

// Replaces any watch with the same DeviceID. The replace error handler writes invalid UTF-8 in
// strings as replacement characters instead of throwing.
void SimulatorStore::saveDevice(const json& entry) {
    execute("INSERT OR REPLACE INTO device (DeviceID, BindNumber, Record) VALUES (?, ?, ?)",
            {text(entry, "DeviceID"), text(entry, "BindNumber"),
             entry.dump(-1, ' ', false, json::error_handler_t::replace)});
}

// Position is one past the account's largest, or 0 for its first watch: positions 0 and 1 give 2.
// OR IGNORE keeps an existing binding's position. Positions are not renumbered after
// unbindDevice(), so gaps keep the order.
void SimulatorStore::bindDevice(const std::string& loginId, const std::string& deviceId) {
    execute("INSERT OR IGNORE INTO account_device (LoginId, DeviceID, Position) VALUES (?, ?, "
            "(SELECT COALESCE(MAX(Position) + 1, 0) FROM account_device WHERE LoginId = ?))",
            {loginId, deviceId, loginId});
}

// The check before the delete is what tells the caller whether a binding existed. The account's
// unread counts for the watch go with it.
bool SimulatorStore::unbindDevice(const std::string& loginId, const std::string& deviceId) {
    const bool bound =
        !query("SELECT 1 FROM account_device WHERE LoginId = ? AND DeviceID = ?", {loginId, deviceId})
             .empty();
    execute("DELETE FROM account_device WHERE LoginId = ? AND DeviceID = ?", {loginId, deviceId});
    execute("DELETE FROM unread WHERE LoginId = ? AND DeviceID = ?", {loginId, deviceId});
    return bound;
}

// Ordered by rowid, the order the bindings were made, not by Position, which orders one account's
// watches.
std::vector<std::string> SimulatorStore::accountsOf(const std::string& deviceId) {
    std::vector<std::string> accounts;
    for (const auto& row :
         query("SELECT LoginId FROM account_device WHERE DeviceID = ? ORDER BY rowid", {deviceId}))
        accounts.push_back(row.column(0).value_or(""));
    return accounts;
}

// The administrator is the bound account whose Record UserId equals the watch Record's "UserId",
// the first such in binding order. None when the watch is unknown, has no UserId, or that account
// is not bound to it.
std::optional<std::string> SimulatorStore::administratorOf(const std::string& deviceId) {
    const auto watch = device(deviceId);
    const std::string administrator = watch ? net::jsonText(*watch, "UserId").value_or("") : "";
    if (administrator.empty())
        return std::nullopt;
    for (const std::string& loginId : accountsOf(deviceId)) {
        const auto bound = account(loginId);
        if (bound && net::jsonText(bound->record, "UserId").value_or("") == administrator)
            return loginId;
    }
    return std::nullopt;
}

// A repeated request from the same account for the same watch is kept once.
void SimulatorStore::addAssociationRequest(const std::string& deviceId, const std::string& loginId) {
    execute("INSERT OR IGNORE INTO association_request (DeviceID, LoginId) VALUES (?, ?)",
            {deviceId, loginId});
}

bool SimulatorStore::hasAssociationRequest(const std::string& deviceId, const std::string& loginId) {
    return !query("SELECT 1 FROM association_request WHERE DeviceID = ? AND LoginId = ?", {deviceId, loginId})
                .empty();
}

// Answers whether a request was pending and removes it in either case, so approving twice succeeds
// only once.
bool SimulatorStore::takeAssociationRequest(const std::string& deviceId, const std::string& loginId) {
    const bool pending = hasAssociationRequest(deviceId, loginId);
    execute("DELETE FROM association_request WHERE DeviceID = ? AND LoginId = ?", {deviceId, loginId});
    return pending;
}

// LoginId moves from the entry to its own column. The AUTOINCREMENT Id keeps the order of arrival.
void SimulatorStore::addNotification(const std::string& loginId, const json& entry) {
    json record = entry;
    record.erase("LoginId");
    execute("INSERT INTO notification (LoginId, Record) VALUES (?, ?)", {loginId, record.dump()});
}

// Read, then delete: each entry is handed out once, oldest first.
std::vector<json> SimulatorStore::takeNotifications(const std::string& loginId) {
    std::vector<json> entries;
    for (const auto& row : query("SELECT Record FROM notification WHERE LoginId = ? ORDER BY Id", {loginId}))
        entries.push_back(parsed(row.column(0)));
    execute("DELETE FROM notification WHERE LoginId = ?", {loginId});
    return entries;
}

// One entry per bound watch, in Position order. The LEFT JOIN keeps watches with no unread row,
// whose NULL counts are read from empty text.
std::vector<SimulatorStore::Unread> SimulatorStore::unread(const std::string& loginId) {
    std::vector<Unread> counts;
    for (const auto& row :
         query("SELECT account_device.DeviceID, Voice, Message, SMS, Photo FROM account_device LEFT JOIN "
               "unread "
               "ON unread.LoginId = account_device.LoginId AND unread.DeviceID = account_device.DeviceID "
               "WHERE account_device.LoginId = ? ORDER BY account_device.Position",
               {loginId})) {
        counts.push_back({row.column(0).value_or(""), core::leadingInteger(row.column(1).value_or("")),
                          core::leadingInteger(row.column(2).value_or("")),
                          core::leadingInteger(row.column(3).value_or("")),
                          core::leadingInteger(row.column(4).value_or(""))});
    }
    return counts;
}

// Replaces all four counts of the pair at once. A caller changing one count passes the others as
// they were.
void SimulatorStore::setUnread(const std::string& loginId, const Unread& counts) {
    execute("INSERT OR REPLACE INTO unread (LoginId, DeviceID, Voice, Message, SMS, Photo) VALUES "
            "(?, ?, ?, ?, ?, ?)",
            {loginId, counts.deviceId, counts.voice, counts.message, counts.sms, counts.photo});
}

// One code per phone number: a new code replaces the old one and its expiry.
void SimulatorStore::setVerificationCode(const std::string& phoneNumber, const VerificationCode& code) {
    execute("INSERT OR REPLACE INTO verification_code (PhoneNumber, Code, SerialNumber, ExpiresAtMs) "
            "VALUES (?, ?, ?, ?)",
            {phoneNumber, code.code, code.serialNumber, code.expiresAtMs});
}

// Returns the stored code whatever its ExpiresAtMs. The expiry value is parsed from its text, "0"
// when NULL.
std::optional<SimulatorStore::VerificationCode> SimulatorStore::verificationCode(const std::string& phoneNumber) {
    const auto rows = query("SELECT Code, SerialNumber, ExpiresAtMs FROM verification_code WHERE PhoneNumber = ?",
                            {phoneNumber});
    if (rows.empty())
        return std::nullopt;
    return VerificationCode{rows[0].column(0).value_or(""), rows[0].column(1).value_or(""),
                            core::leadingInteger(rows[0].column(2).value_or("0"))};
}

void SimulatorStore::removeVerificationCode(const std::string& phoneNumber) {
    execute("DELETE FROM verification_code WHERE PhoneNumber = ?", {phoneNumber});
}

// In Id order. NULL columns come out as empty text.
std::vector<json> SimulatorStore::friendsOf(const std::string& deviceId) {
    std::vector<json> friends;
    for (const auto& row : query("SELECT DeviceFriendId, Phone, FriendDeviceId, Relationship, Name FROM friendship "
                                 "WHERE DeviceID = ? ORDER BY Id",
                                 {deviceId})) {
        friends.push_back({{"DeviceFriendId", row.column(0).value_or("")},
                           {"Phone", row.column(1).value_or("")},
                           {"FriendDeviceId", row.column(2).value_or("")},
                           {"Relationship", row.column(3).value_or("")},
                           {"Name", row.column(4).value_or("")}});
    }
    return friends;
}

// A friendship with the same DeviceID and DeviceFriendId is replaced: the old row is deleted and a
// new one gets a new Id, so it moves to the end of friendsOf().
void SimulatorStore::addFriend(const std::string& deviceId, const json& friendship) {
    execute("INSERT OR REPLACE INTO friendship (DeviceID, DeviceFriendId, Phone, FriendDeviceId, Relationship, Name) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {deviceId, text(friendship, "DeviceFriendId"), text(friendship, "Phone"),
             text(friendship, "FriendDeviceId"), text(friendship, "Relationship"), text(friendship, "Name")});
}

// The first of the given watches, in the order given, that has this friend.
std::optional<std::string> SimulatorStore::friendshipOwner(const std::vector<std::string>& deviceIds,
                                                           const std::string& deviceFriendId) {
    for (const std::string& deviceId : deviceIds) {
        if (!query("SELECT 1 FROM friendship WHERE DeviceID = ? AND DeviceFriendId = ?", {deviceId, deviceFriendId})
                 .empty())
            return deviceId;
    }
    return std::nullopt;
}

// True whenever the statement ran, even when no row matched. renameFriend() behaves the same.
bool SimulatorStore::removeFriend(const std::string& deviceId, const std::string& deviceFriendId) {
    return execute("DELETE FROM friendship WHERE DeviceID = ? AND DeviceFriendId = ?", {deviceId, deviceFriendId});
}

bool SimulatorStore::renameFriend(const std::string& deviceId, const std::string& deviceFriendId,
                                  const std::string& name) {
    return execute("UPDATE friendship SET Name = ? WHERE DeviceID = ? AND DeviceFriendId = ?",
                   {name, deviceId, deviceFriendId});
}

// The number is one more than the largest Id: folder "a", name "b" and largest Id 4 give
// "a/b-5.png". OR REPLACE lets a repeated path overwrite the earlier picture.
std::string SimulatorStore::savePicture(const std::string& folder, const std::string& name, const std::string& hex) {
    const auto rows = query("SELECT COALESCE(MAX(Id), 0) + 1 FROM uploaded_picture");
    const std::string number = rows.empty() ? "1" : rows[0].column(0).value_or("1");
    const std::string path = folder + "/" + name + "-" + number + ".png";
    execute("INSERT OR REPLACE INTO uploaded_picture (Path, Hex) VALUES (?, ?)", {path, hex});
    return path;
}

// Stored as hex text and decoded back to bytes here. None for an unknown path or a NULL Hex.
std::optional<std::string> SimulatorStore::picture(const std::string& serverPath) {
    const auto rows = query("SELECT Hex FROM uploaded_picture WHERE Path = ?", {serverPath});
    if (rows.empty() || !rows[0].column(0))
        return std::nullopt;
    return core::bytesFromHex(*rows[0].column(0));
}

// With count 10 and bytes 100, texts of 60, 50 and 10 bytes from the newest give running sums of
// 60, 110 and 120, so the second and third go. LENGTH of the BLOB cast counts bytes, not
// characters.
void SimulatorStore::addExceptionReport(const std::string& report) {
    execute("INSERT INTO exception_report (Text, ReceivedAt) VALUES (?, ?)",
            {db::Value::borrowing(std::string_view(report)), core::formatDate(core::wallNow(), "yyyy-MM-dd HH:mm:ss")});
    // Counted from the newest: a report goes once it is past the count, or the texts from the newest
    // to it pass the bytes; the newest stays.
    execute("DELETE FROM exception_report WHERE Id IN (SELECT Id FROM (SELECT Id, "
            "ROW_NUMBER() OVER newest AS Position, SUM(LENGTH(CAST(Text AS BLOB))) OVER newest AS Bytes "
            "FROM exception_report WINDOW newest AS (ORDER BY Id DESC)) "
            "WHERE Position > 1 AND (Position > ? OR Bytes > ?))",
            {static_cast<long long>(reportLimits_.count), static_cast<long long>(reportLimits_.bytes)});
}

// Oldest first, in the order received.
std::vector<std::string> SimulatorStore::exceptionReports() {
    std::vector<std::string> reports;
    for (const auto& row : query("SELECT Text FROM exception_report ORDER BY Id"))
        reports.push_back(row.column(0).value_or(""));
    return reports;
}

} // namespace simulator
