/*
 * Stores the app's records in one SQLite file in the documents folder, through a process-wide
 * DataManager whose per-table methods all reduce to a few generic helpers. For each record type,
 * RecordTable<Record>::columns drives the create, drop and insert text and the field-to-value
 * binding. Field order, column order and placeholders therefore agree, and rows read back are
 * mapped to fields by position. Every write goes through write(), which runs on the database's
 * queue connection, refuses to run after its transaction was rolled back or could not begin, and
 * reports each failure on stderr. inTransaction and inTransactionAsync set transaction_ or
 * queueConnection_ while their work runs, so the operations inside use that same connection.
 */
#include "store/DataManager.h"

#include "platform/core/Paths.h"
#include "store/Schema.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

template <class Record> const std::string& createStatement() {
    // Built once per record type in a function-local static. For a table t with columns A(10) and
    // B(20), the text is "create table if not exists t (A varchar(10), B varchar(20))".
    static const std::string sql = [] {
        std::string text = "create table if not exists " + std::string(RecordTable<Record>::table) + " (";
        const char* separator = "";
        for (const auto& column : RecordTable<Record>::columns) {
            text += separator + std::string(column.name) + " varchar(" + std::to_string(column.declaredSize) +
                    ")";
            separator = ", ";
        }
        return text + ")";
    }();
    return sql;
}

// "if exists": a missing table is already what a drop leaves.
template <class Record> const std::string& dropStatement() {
    static const std::string sql = "drop table if exists " + std::string(RecordTable<Record>::table);
    return sql;
}

template <class Record> const std::string& insertStatement() {
    // One "?" per column, in column order, so valuesOf's array binds field i to placeholder i. For
    // columns A and B: "insert into t (A, B) values (?, ?)".
    static const std::string sql = [] {
        std::string names;
        std::string placeholders;
        for (const auto& column : RecordTable<Record>::columns) {
            names += (names.empty() ? "" : ", ") + std::string(column.name);
            placeholders += placeholders.empty() ? "?" : ", ?";
        }
        return "insert into " + std::string(RecordTable<Record>::table) + " (" + names + ") values (" +
               placeholders + ")";
    }();
    return sql;
}

// The record's fields in column order, bound without copies (the record outlives the statement).
template <class Record> auto valuesOf(const Record& record) {
    // Sized by the column count at compile time, so the index never passes the end.
    std::array<db::Value, RecordTable<Record>::columns.size()> values;
    std::size_t index = 0;
    for (const auto& column : RecordTable<Record>::columns)
        values[index++] = db::Value::borrowing(record.*column.field);
    return values;
}

// The field must be one of the listed columns' members, since the loop has no other stop. The
// search runs at compile time when used in a constant expression.
template <class Record> constexpr std::size_t columnIndex(std::optional<std::string> Record::*field) {
    std::size_t index = 0;
    while (RecordTable<Record>::columns[index].field != field)
        ++index;
    return index;
}

// Field i from column i of a whole-row query.
template <class Record> Record recordOf(db::Row&& row) {
    // Fields past the row's column count stay nullopt, and row columns past the field count are
    // ignored. Positions match only because tablesFitTheStore checked the column order when the
    // file was opened.
    std::vector<db::Row::Column> values = std::move(row).takeColumns();
    Record record;
    std::size_t index = 0;
    for (const auto& column : RecordTable<Record>::columns) {
        if (index < values.size())
            record.*column.field = std::move(values[index]);
        ++index;
    }
    return record;
}

bool sameNameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Folds ASCII letters only. Other bytes, including those of UTF-8 names, must match exactly.
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Whether each of the store's tables that the file holds has exactly the store's columns in their
// order: rows are written by the columns' names and read by their places, so a table of another
// shape (a newer program's, with a column more) would refuse the writes or misplace the fields.
// A table the file lacks is made when it is needed; a check that cannot run says nothing.
bool tablesFitTheStore(db::Connection& connection) {
    for (const TableSchema& table : storeTables()) {
        const auto columns = connection.query("select name from pragma_table_info(?)", {table.name});
        if (!columns || columns->empty())
            continue;
        // std::ranges::equal also needs equal lengths, so a table with one column more or less
        // does not fit.
        const bool fits = std::ranges::equal(*columns, table.columns, [](const db::Row& row, std::string_view name) {
            return sameNameIgnoringAsciiCase(row.column(0).value_or(""), name);
        });
        if (!fits)
            return false;
    }
    return true;
}

void reportFailure(const char* operation, const std::string& reason) {
    std::fprintf(stderr, "quorvane: store: %s failed: %s\n", operation, reason.c_str());
}

} // namespace

DataManager& DataManager::shareInstance() {
    static auto* instance = new DataManager(); // never destroyed: a thread may still reach it at exit
    return *instance;
}

DataManager::DataManager() : database_("store.database") {}

DataManager::~DataManager() = default;

bool DataManager::createDataBaseAndTable(int busyTimeoutMilliseconds) {
    // The fit check is handed to the open, together with the busy timeout, so it runs against the
    // file being opened.
    return database_.openSettingDamagedFileAside(core::Paths::documents() / "vesk.data", busyTimeoutMilliseconds,
                                                 &tablesFitTheStore);
}

template <class Work> bool DataManager::withConnection(Work& work) {
    // transaction_ and queueConnection_ are read only inside the database's work, where they are written.
    if (database_.isOnQueue()) {
        // The open transaction comes first, so nested writes join it. Otherwise the connection
        // left by a transaction that could not begin is used.
        db::Connection* const connection = transaction_ ? transaction_ : queueConnection_;
        if (connection == nullptr)
            return false;
        work(*connection);
        return true;
    }
    return database_.inDatabase(std::ref(work));
}

template <class Statements> bool DataManager::write(const char* operation, Statements statements) {
    bool succeeded = false;
    std::string reason;
    auto work = [&](db::Connection& connection) {
        // The transaction is still marked active, but the connection has left it: an earlier
        // failure rolled it back. Running this write would commit it alone, outside the group.
        if (transaction_ && !connection.isInTransaction()) {
            reason = "its transaction was rolled back before it";
            return;
        }
        // Set by runAsTransaction when the begin failed as busy: each write fails at once and is
        // reported, while reads still run on queueConnection_.
        if (writesRefused_) {
            reason = "the store is busy: its transaction could not begin";
            return;
        }
        succeeded = statements(connection);
        if (!succeeded)
            reason = connection.lastError();
    };
    if (!withConnection(work))
        reason = "no database is open";
    if (!succeeded)
        reportFailure(operation, reason);
    return succeeded;
}

DataManager::TransactionOutcome DataManager::runAsTransaction(db::Connection& connection,
                                                              const std::function<void()>& work) {
    TransactionOutcome outcome;
    // began records that the callback ran, which tells a failed begin apart from a failed commit.
    // The callback's result says whether the connection was still inside the transaction after the
    // work.
    outcome.committed = connection.transaction([&] {
        outcome.began = true;
        transaction_ = &connection;
        work();
        // Cleared before leaving the callback, so later work on the queue does not join a finished
        // transaction.
        transaction_ = nullptr;
        return connection.isInTransaction();
    });
    if (!outcome.committed)
        outcome.reason = connection.lastError();
    // A busy begin never ran the work. It runs here once, with writes refused, so its reads still
    // answer and each write reports its own failure.
    if (!outcome.began && connection.lastErrorIsBusy()) {
        outcome.busy = true;
        queueConnection_ = &connection;
        writesRefused_ = true;
        work();
        writesRefused_ = false;
        queueConnection_ = nullptr;
    }
    return outcome;
}

bool DataManager::inTransaction(const std::function<void()>& work) {
    if (database_.isOnQueue()) {
        work(); // inside a transaction it joins it; else its operations run one by one
        // Returns true only when the work joined an enclosing transaction.
        return transaction_ != nullptr;
    }
    TransactionOutcome outcome;
    auto run = [&](db::Connection& connection) { outcome = runAsTransaction(connection, work); };
    // inDatabase failed, so no database is open. The work still runs so its operations report
    // their own failures.
    if (!database_.inDatabase(std::ref(run))) {
        work();
        return false;
    }
    if (outcome.busy) {
        reportFailure("a transaction", outcome.reason + "; its writes failed at once");
        return false;
    }
    // The begin failed for a reason other than busy, so the work has not run yet. It runs once
    // now, each write committing on its own.
    if (!outcome.began) {
        reportFailure("a transaction", outcome.reason + "; its operations run one by one");
        work();
        return false;
    }
    if (!outcome.committed)
        reportFailure("a transaction", outcome.reason);
    return outcome.committed;
}

void DataManager::inTransactionAsync(std::function<void()> work) {
    // Runs later on the database's queue. The callback owns the moved work, so the caller's
    // objects that work captures must outlive the queued run.
    database_.async([this, work = std::move(work)](db::Connection* connection) {
        if (connection == nullptr) {
            work(); // its operations find no database, as they would on the caller's thread
            return;
        }
        const TransactionOutcome outcome = runAsTransaction(*connection, work);
        // In both cases the work has already run once, so only a failure is left to report.
        if (outcome.began || outcome.busy) {
            if (!outcome.committed)
                reportFailure("a transaction", outcome.reason + (outcome.busy ? "; its writes failed at once" : ""));
            return;
        }
        reportFailure("a transaction", outcome.reason + "; its operations run one by one");
        // Same fallback as inTransaction's: the operations find this connection through
        // withConnection and commit one by one.
        queueConnection_ = connection;
        work();
        queueConnection_ = nullptr;
    });
}

void DataManager::finishQueuedWork() {
    // Blocks until the work queued by inTransactionAsync has run.
    database_.waitForQueuedWork();
}

template <class... Keys>
bool DataManager::execute(const char* operation, std::string_view sql, const Keys&... keys) {
    return write(operation, [&](db::Connection& connection) {
        // Keys bind in argument order to the "?" placeholders in the SQL text.
        return connection.execute(sql, {db::Value::borrowing(keys)...});
    });
}

template <class Record> bool DataManager::create(const char* operation) {
    return write(operation,
                 [](db::Connection& connection) { return connection.execute(createStatement<Record>()); });
}

template <class Record> bool DataManager::drop(const char* operation) {
    return write(operation,
                 [](db::Connection& connection) { return connection.execute(dropStatement<Record>()); });
}

template <class Record> bool DataManager::reset(const char* operation) {
    return write(operation, [](db::Connection& connection) {
        // Dropping first empties the table and rebuilds it with the current columns. If the drop
        // fails, the && skips the create.
        return connection.execute(dropStatement<Record>()) && connection.execute(createStatement<Record>());
    });
}

template <class Record> bool DataManager::insert(const char* operation, const Record& record) {
    auto values = valuesOf(record);
    if constexpr (std::is_same_v<Record, DeviceModel>)
        values[columnIndex<DeviceModel>(&DeviceModel::Password)] = db::Value(); // a secret no screen reads
    return write(operation, [&](db::Connection& connection) {
        return connection.execute(insertStatement<Record>(), values);
    });
}

template <class Record>
std::vector<Record> DataManager::select(std::string_view sql, std::span<const db::Value> arguments) {
    std::vector<Record> records;
    auto work = [&](db::Connection& connection) {
        // A failed query leaves the result empty, the same as a query that matched no row.
        if (auto rows = connection.query(sql, arguments)) {
            records.reserve(rows->size());
            for (db::Row& row : *rows)
                records.push_back(recordOf<Record>(std::move(row)));
        }
    };
    withConnection(work);
    return records;
}

template <class Record>
std::vector<Record> DataManager::selectWhere(std::string_view keyColumn, const Text& key) {
    // keyColumn goes into the SQL text as given, and every caller here passes a literal column
    // name. The key itself is bound.
    const std::string sql = "select * from " + std::string(RecordTable<Record>::table) + " where " +
                            std::string(keyColumn) + "=?";
    const db::Value argument = db::Value::borrowing(key);
    return select<Record>(sql, {&argument, 1});
}

bool DataManager::updateColumn(const char* operation, std::string_view table, std::string_view column,
                               const Text& value, std::string_view keyColumn, const Text& key) {
    // Only names the schema declares reach the statement's text, spelled as declared.
    const TableSchema* schema = findStoreTable(table);
    // An unknown table leaves both lookups empty, so the update is reported and refused before any
    // SQL is built.
    const auto declaredColumn = schema ? findStoreColumn(*schema, column) : std::nullopt;
    const auto declaredKey = schema ? findStoreColumn(*schema, keyColumn) : std::nullopt;
    if (!declaredColumn || !declaredKey) {
        reportFailure(operation, "no column " + std::string(column) + " keyed by " + std::string(keyColumn) +
                                     " in a table " + std::string(table));
        return false;
    }
    // Matches insert's rule: favourite_info's Password is always written as NULL, whatever value
    // is passed.
    const bool isSecret = schema->name == RecordTable<DeviceModel>::table && *declaredColumn == "Password";
    const std::string sql = "update " + std::string(schema->name) + " set " + std::string(*declaredColumn) +
                            "=? where " + std::string(*declaredKey) + "=?";
    return write(operation, [&](db::Connection& connection) {
        return connection.execute(
            sql, {isSecret ? db::Value() : db::Value::borrowing(value), db::Value::borrowing(key)});
    });
}

// favourite_info

bool DataManager::createDeviceTable() {
    return reset<DeviceModel>("createDeviceTable");
}

bool DataManager::addFavourite(const DeviceModel& watch) {
    return insert("addFavourite", watch);
}

bool DataManager::isFavourite(const Text& bindNumber) {
    bool found = false;
    auto work = [&](db::Connection& connection) {
        const auto rows = connection.query("select count(*) from favourite_info where BindNumber=?",
                                           {db::Value::borrowing(bindNumber)});
        // A missing count reads as "0", so a failed query answers false rather than true.
        found = rows && !rows->empty() &&
                std::strtoll(rows->front().column(0).value_or("0").c_str(), nullptr, 10) > 0;
    };
    withConnection(work);
    return found;
}

std::vector<DeviceModel> DataManager::isSelect(const Text& bindNumber) {
    return selectWhere<DeviceModel>("BindNumber", bindNumber);
}

std::vector<DeviceModel> DataManager::isSelectFaWithDevice(const Text& deviceId) {
    return selectWhere<DeviceModel>("DeviceID", deviceId);
}

std::vector<DeviceModel> DataManager::getAllFavourie() {
    return select<DeviceModel>("select * from favourite_info", {});
}

bool DataManager::removeFavourite(const Text& bindNumber) {
    return execute("removeFavourite", "delete from favourite_info where BindNumber=?", bindNumber);
}

// device_set

bool DataManager::createDeviceSetTable() {
    return reset<DeviceSetModel>("createDeviceSetTable");
}

bool DataManager::addDeviceSetTable(const DeviceSetModel& settings) {
    return insert("addDeviceSetTable", settings);
}

std::vector<DeviceSetModel> DataManager::isSelectDeviceSetTable(const Text& bindNumber) {
    return selectWhere<DeviceSetModel>("BindNumber", bindNumber);
}

bool DataManager::deleDeviceSetItem(const Text& bindNumber) {
    return execute("deleDeviceSetItem", "delete from device_set where BindNumber=?", bindNumber);
}

// contact_tal

bool DataManager::createContactTable() {
    return reset<ContactModel>("createContactTable");
}

bool DataManager::addContactTable(const ContactModel& contact) {
    return insert("addContactTable", contact);
}

std::vector<ContactModel> DataManager::isSelectContactTable(const Text& bindNumber) {
    return selectWhere<ContactModel>("BindNumber", bindNumber);
}

bool DataManager::deleContactItem(const Text& deviceContactId) {
    return execute("deleContactItem", "delete from contact_tal where DeviceContactId=?", deviceContactId);
}

bool DataManager::deleContactItem(const Text& deviceContactId, const Text& bindNumber) {
    return execute("deleContactItem", "delete from contact_tal where DeviceContactId=? and BindNumber=?",
                   deviceContactId, bindNumber);
}

bool DataManager::removeContactTable(const Text& bindNumber) {
    return execute("removeContactTable", "delete from contact_tal where BindNumber=?", bindNumber);
}

// friendlist_tal

bool DataManager::createFriendListTable() {
    return reset<Friendlist>("createFriendListTable");
}

bool DataManager::addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(
    const Text& bindNumber, const Text& deviceFriendId, const Text& phone, const Text& friendDevicedId,
    const Text& relationship, const Text& name) {
    return write("addFriendListTable", [&](db::Connection& connection) {
        return connection.execute(
            "insert into friendlist_tal (BindNumber, DeviceFriendId, Phone, FriendDevicedId, "
            "Relationship, Name) values (?, ?, ?, ?, ?, ?)",
            {db::Value::borrowing(bindNumber), db::Value::borrowing(deviceFriendId),
             db::Value::borrowing(phone), db::Value::borrowing(friendDevicedId),
             db::Value::borrowing(relationship), db::Value::borrowing(name)});
    });
}

std::vector<Friendlist> DataManager::isSelectFriendListTable(const Text& bindNumber) {
    return selectWhere<Friendlist>("BindNumber", bindNumber);
}

bool DataManager::deleFriendListItem(const Text& deviceFriendId) {
    return execute("deleFriendListItem", "delete from friendlist_tal where DeviceFriendId=?", deviceFriendId);
}

bool DataManager::deleFriendListItem(const Text& deviceFriendId, const Text& bindNumber) {
    return execute("deleFriendListItem", "delete from friendlist_tal where DeviceFriendId=? and BindNumber=?",
                   deviceFriendId, bindNumber);
}

bool DataManager::renameFriendListItem(const Text& deviceFriendId, const Text& bindNumber, const Text& name) {
    return execute("renameFriendListItem",
                   "update friendlist_tal set Name=? where DeviceFriendId=? and BindNumber=?", name,
                   deviceFriendId, bindNumber);
}

// audio_table

bool DataManager::createAudioTable() {
    return create<AudioModel>("createAudioTable");
}

bool DataManager::dropAudioTable() {
    return drop<AudioModel>("dropAudioTable");
}

bool DataManager::addAudioWithDeviceVoiceId(const AudioModel& audio) {
    return insert("addAudioWithDeviceVoiceId", audio);
}

std::vector<AudioModel> DataManager::isSelectAudioTable(const Text& deviceId) {
    return selectWhere<AudioModel>("DeviceID", deviceId);
}

// message_tab

bool DataManager::createMessageRecord() {
    return create<MessageModel>("createMessageRecord");
}

bool DataManager::dropMessage() {
    return drop<MessageModel>("dropMessage");
}

bool DataManager::addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
    const Text& deviceId, const Text& type, const Text& addDevice, const Text& content, const Text& message,
    const Text& createTime) {
    return insert("addMessageDeviceID",
                  MessageModel{deviceId, type, addDevice, content, message, createTime});
}

std::vector<MessageModel> DataManager::getAllMessageTable() {
    return select<MessageModel>("select * from message_tab", {});
}

std::vector<MessageModel> DataManager::isSelectWithDeviceID(const Text& addDevice) {
    return selectWhere<MessageModel>("AddDevice", addDevice);
}

bool DataManager::deleteMessageWithCreatTime(const Text& createTime) {
    return execute("deleteMessageWithCreatTime", "delete from message_tab where CreateTime=?", createTime);
}

bool DataManager::deleteMessageWithCreatTimeAndAddDevice(const Text& createTime, const Text& addDevice) {
    return execute("deleteMessageWithCreatTimeAndAddDevice",
                   "delete from message_tab where CreateTime=? and AddDevice=?", createTime, addDevice);
}

// short_message

bool DataManager::createShortMessage() {
    return create<ShortMessageModel>("createShortMessage");
}

bool DataManager::dropShortMessage() {
    return drop<ShortMessageModel>("dropShortMessage");
}

bool DataManager::addShortMessageDeviceID(const ShortMessageModel& shortMessage) {
    return insert("addShortMessageDeviceID", shortMessage);
}

std::vector<ShortMessageModel> DataManager::isSelectShortMessageWithDeviceID(const Text& device) {
    return selectWhere<ShortMessageModel>("Device", device);
}

bool DataManager::deleteShortMessageWithDeviceSMSID(const Text& deviceSmsId) {
    return execute("deleteShortMessageWithDeviceSMSID", "delete from short_message where DeviceSMSID=?",
                   deviceSmsId);
}

bool DataManager::deleteShortMessageWithCreateTime(const Text& createTime) {
    return execute("deleteShortMessageWithCreateTime", "delete from short_message where CreateTime=?",
                   createTime);
}

bool DataManager::deleteShortMessageQueriesWithDeviceAndCreateTime(const Text& device, const Text& createTime) {
    return execute("deleteShortMessageQueriesWithDeviceAndCreateTime",
                   "delete from short_message where Device=? and Type='1' and CreateTime=?", device,
                   createTime);
}

// location_cache

bool DataManager::createLocationCache() {
    return create<LocationCache>("createLocationCache");
}

bool DataManager::dropLocationCache() {
    return drop<LocationCache>("dropLocationCache");
}

// deviceId is not used: the cached row stores only the five values below, with no device.
bool DataManager::
    addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
        const Text& /*deviceId*/, const Text& latitudeCache, const Text& longitudeCache,
        const Text& locationAddress, const Text& locationCacheType, const Text& serverTimeCache) {
    return insert("addLocationCacheID", LocationCache{latitudeCache, longitudeCache, locationAddress,
                                                      locationCacheType, serverTimeCache});
}

std::vector<LocationCache> DataManager::isSelectLocationCacheWithDeviceID(const Text& /*deviceId*/) {
    // Every cached location is returned, whatever the deviceId.
    return select<LocationCache>("select * from location_cache", {});
}

bool DataManager::deleteLocationCacheWithDeviceCacheID(const Text& serverTimeCache) {
    return execute("deleteLocationCacheWithDeviceCacheID",
                   "delete from location_cache where ServerTimeCache=?", serverTimeCache);
}

// locaion_table

bool DataManager::dropLocation() {
    return drop<LocationModel>("dropLocation");
}

bool DataManager::createLocation() {
    return create<LocationModel>("createLocation");
}

bool DataManager::addLocationDeviceID(const LocationModel& location) {
    return insert("addLocationDeviceID", location);
}

std::vector<LocationModel> DataManager::isSelectLocationTable(const Text& device) {
    return selectWhere<LocationModel>("Device", device);
}

bool DataManager::deleteLocationWithDeviceID(const Text& device) {
    bool deleted = false;
    // deleted reflects only the delete's own result, not whether the surrounding transaction later
    // committed.
    inTransaction([&] {
        deleted = execute("deleteLocationWithDeviceID", "delete from locaion_table where Device=?", device);
    });
    return deleted;
}

// photo_table

bool DataManager::createPhoto() {
    return create<PhotoModel>("createPhoto");
}

bool DataManager::dropPhotoTable() {
    return drop<PhotoModel>("dropPhotoTable");
}

bool DataManager::addPhotoPhotoId(const PhotoModel& photo) {
    return insert("addPhotoPhotoId", photo);
}

std::vector<PhotoModel> DataManager::isSelectPhotoTable(const Text& deviceId) {
    return selectWhere<PhotoModel>("DeviceID", deviceId);
}

bool DataManager::deletePhotoWithPhotoID(const Text& devicePhotoId) {
    bool deleted = false;
    inTransaction([&] {
        deleted =
            execute("deletePhotoWithPhotoID", "delete from photo_table where DevicePhotoId=?", devicePhotoId);
    });
    return deleted;
}

// Column updates

bool DataManager::updataSQLAndTypeAndValueAndBindle(std::string_view table, std::string_view column,
                                                    const Text& value, const Text& bindNumber) {
    // The key column is fixed as BindNumber. The table and value column are checked against the
    // schema in updateColumn, so an undeclared name is reported and refused.
    return updateColumn("updataSQLAndTypeAndValueAndBindle", table, column, value, "BindNumber", bindNumber);
}

bool DataManager::updataSQLAndTypeAndValueAndDevice(std::string_view table, std::string_view column,
                                                    const Text& value, const Text& deviceId) {
    return updateColumn("updataSQLAndTypeAndValueAndDevice", table, column, value, "DeviceID", deviceId);
}

bool DataManager::updataCONTACTSQLAndTypeAndValueAndDeviceConID(std::string_view table,
                                                                std::string_view column, const Text& value,
                                                                const Text& deviceContactId) {
    // Keyed by DeviceContactId, so a single phone-book entry is updated rather than all of a
    // watch's contacts.
    return updateColumn("updataCONTACTSQLAndTypeAndValueAndDeviceConID", table, column, value,
                        "DeviceContactId", deviceContactId);
}

bool DataManager::updataSQLAndTypeAndValueAndDevicePhotoId(std::string_view table, std::string_view column,
                                                           const Text& value, const Text& devicePhotoId) {
    // Keyed by DevicePhotoId, so only the one photo row with that id changes.
    return updateColumn("updataSQLAndTypeAndValueAndDevicePhotoId", table, column, value, "DevicePhotoId",
                        devicePhotoId);
}
