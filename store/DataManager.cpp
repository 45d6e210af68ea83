#include "store/DataManager.h"

#include "platform/core/Paths.h"
#include "store/Schema.h"

#include <cstdlib>

namespace {

template <class Record> std::string createStatement() {
    std::string sql = "create table if not exists " + std::string(RecordTable<Record>::table) + " (";
    const char* separator = "";
    for (const auto& column : RecordTable<Record>::columns) {
        sql += separator + std::string(column.name) + " varchar(" + std::to_string(column.declaredSize) + ")";
        separator = ", ";
    }
    return sql + ")";
}

template <class Record> std::string insertStatement() {
    std::string names;
    std::string placeholders;
    for (const auto& column : RecordTable<Record>::columns) {
        names += (names.empty() ? "" : ", ") + std::string(column.name);
        placeholders += placeholders.empty() ? "?" : ", ?";
    }
    return "insert into " + std::string(RecordTable<Record>::table) + " (" + names + ") values (" +
           placeholders + ")";
}

template <class Record> std::vector<db::Value> valuesOf(const Record& record) {
    std::vector<db::Value> values;
    values.reserve(RecordTable<Record>::columns.size());
    for (const auto& column : RecordTable<Record>::columns)
        values.emplace_back(record.*column.field);
    return values;
}

// Field i from column i of a whole-row query.
template <class Record> Record recordOf(const db::Row& row) {
    Record record;
    std::size_t index = 0;
    for (const auto& column : RecordTable<Record>::columns)
        record.*column.field = row.column(index++);
    return record;
}

} // namespace

DataManager& DataManager::shareInstance() {
    static auto* instance = new DataManager(); // never destroyed: a thread may still reach it at exit
    return *instance;
}

DataManager::DataManager() : database_("store.database") {}

DataManager::~DataManager() = default;

void DataManager::createDataBaseAndTable() {
    database_.open(core::Paths::documents() / "vesk.data");
}

template <class Record> void DataManager::create() {
    database_.execute(createStatement<Record>());
}

template <class Record> void DataManager::drop() {
    database_.execute("drop table " + std::string(RecordTable<Record>::table));
}

template <class Record> void DataManager::reset() {
    database_.inDatabase([](db::Connection& connection) {
        connection.execute("drop table " + std::string(RecordTable<Record>::table));
        connection.execute(createStatement<Record>());
    });
}

template <class Record> void DataManager::insert(const Record& record) {
    static const std::string sql = insertStatement<Record>();
    database_.execute(sql, valuesOf(record));
}

template <class Record>
std::vector<Record> DataManager::select(std::string_view sql, std::vector<db::Value> arguments) {
    std::vector<Record> records;
    if (const auto rows = database_.query(sql, std::move(arguments))) {
        records.reserve(rows->size());
        for (const db::Row& row : *rows)
            records.push_back(recordOf<Record>(row));
    }
    return records;
}

template <class Record>
std::vector<Record> DataManager::selectWhere(std::string_view keyColumn, const Text& key) {
    const std::string sql = "select * from " + std::string(RecordTable<Record>::table) + " where " +
                            std::string(keyColumn) + "=?";
    return select<Record>(sql, {key});
}

void DataManager::updateColumn(std::string_view table, std::string_view column, const Text& value,
                               std::string_view keyColumn, const Text& key) {
    // Only names the schema declares reach the statement's text, spelled as declared.
    const TableSchema* schema = findStoreTable(table);
    if (!schema)
        return;
    const auto declaredColumn = findStoreColumn(*schema, column);
    const auto declaredKey = findStoreColumn(*schema, keyColumn);
    if (!declaredColumn || !declaredKey)
        return;
    const bool isSecret = schema->name == RecordTable<DeviceModel>::table && *declaredColumn == "Password";
    database_.execute("update " + std::string(schema->name) + " set " + std::string(*declaredColumn) +
                          "=? where " + std::string(*declaredKey) + "=?",
                      {isSecret ? Text() : value, key});
}

// favourite_info

void DataManager::createDeviceTable() {
    reset<DeviceModel>();
}

void DataManager::addFavourite(const DeviceModel& watch) {
    DeviceModel kept = watch;
    kept.Password.reset();
    insert(kept);
}

bool DataManager::isFavourite(const Text& bindNumber) {
    const auto rows = database_.query("select count(*) from favourite_info where BindNumber=?", {bindNumber});
    return rows && !rows->empty() &&
           std::strtoll(rows->front().column(0).value_or("0").c_str(), nullptr, 10) > 0;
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

void DataManager::removeFavourite(const Text& bindNumber) {
    database_.execute("delete from favourite_info where BindNumber=?", {bindNumber});
}

// device_set

void DataManager::createDeviceSetTable() {
    reset<DeviceSetModel>();
}

void DataManager::addDeviceSetTable(const DeviceSetModel& settings) {
    insert(settings);
}

std::vector<DeviceSetModel> DataManager::isSelectDeviceSetTable(const Text& bindNumber) {
    return selectWhere<DeviceSetModel>("BindNumber", bindNumber);
}

void DataManager::deleDeviceSetItem(const Text& bindNumber) {
    database_.execute("delete from device_set where BindNumber=?", {bindNumber});
}

// contact_tal

void DataManager::createContactTable() {
    reset<ContactModel>();
}

void DataManager::addContactTable(const ContactModel& contact) {
    insert(contact);
}

std::vector<ContactModel> DataManager::isSelectContactTable(const Text& bindNumber) {
    return selectWhere<ContactModel>("BindNumber", bindNumber);
}

void DataManager::deleContactItem(const Text& deviceContactId) {
    database_.execute("delete from contact_tal where DeviceContactId=?", {deviceContactId});
}

void DataManager::deleContactItem(const Text& deviceContactId, const Text& bindNumber) {
    database_.execute("delete from contact_tal where DeviceContactId=? and BindNumber=?", {deviceContactId, bindNumber});
}

void DataManager::removeContactTable(const Text& bindNumber) {
    database_.execute("delete from contact_tal where BindNumber=?", {bindNumber});
}

// friendlist_tal

void DataManager::createFriendListTable() {
    reset<Friendlist>();
}

void DataManager::addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(
    const Text& bindNumber, const Text& deviceFriendId, const Text& phone, const Text& friendDevicedId,
    const Text& relationship, const Text& name) {
    database_.execute("insert into friendlist_tal (BindNumber, DeviceFriendId, Phone, FriendDevicedId, "
                      "Relationship, Name) values (?, ?, ?, ?, ?, ?)",
                      {bindNumber, deviceFriendId, phone, friendDevicedId, relationship, name});
}

std::vector<Friendlist> DataManager::isSelectFriendListTable(const Text& bindNumber) {
    return selectWhere<Friendlist>("BindNumber", bindNumber);
}

void DataManager::deleFriendListItem(const Text& deviceFriendId) {
    database_.execute("delete from friendlist_tal where DeviceFriendId=?", {deviceFriendId});
}

// audio_table

void DataManager::createAudioTable() {
    create<AudioModel>();
}

void DataManager::dropAudioTable() {
    drop<AudioModel>();
}

void DataManager::addAudioWithDeviceVoiceId(const AudioModel& audio) {
    insert(audio);
}

std::vector<AudioModel> DataManager::isSelectAudioTable(const Text& deviceId) {
    return selectWhere<AudioModel>("DeviceID", deviceId);
}

// message_tab

void DataManager::createMessageRecord() {
    create<MessageModel>();
}

void DataManager::dropMessage() {
    drop<MessageModel>();
}

void DataManager::addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
    const Text& deviceId, const Text& type, const Text& addDevice, const Text& content, const Text& message,
    const Text& createTime) {
    insert(MessageModel{deviceId, type, addDevice, content, message, createTime});
}

std::vector<MessageModel> DataManager::getAllMessageTable() {
    return select<MessageModel>("select * from message_tab", {});
}

std::vector<MessageModel> DataManager::isSelectWithDeviceID(const Text& addDevice) {
    return selectWhere<MessageModel>("AddDevice", addDevice);
}

void DataManager::deleteMessageWithCreatTime(const Text& createTime) {
    database_.execute("delete from message_tab where CreateTime=?", {createTime});
}

// short_message

void DataManager::createShortMessage() {
    create<ShortMessageModel>();
}

void DataManager::dropShortMessage() {
    drop<ShortMessageModel>();
}

void DataManager::addShortMessageDeviceID(const ShortMessageModel& shortMessage) {
    insert(shortMessage);
}

std::vector<ShortMessageModel> DataManager::isSelectShortMessageWithDeviceID(const Text& device) {
    return selectWhere<ShortMessageModel>("Device", device);
}

void DataManager::deleteShortMessageWithDeviceSMSID(const Text& deviceSmsId) {
    database_.execute("delete from short_message where DeviceSMSID=?", {deviceSmsId});
}

void DataManager::deleteShortMessageWithCreateTime(const Text& createTime) {
    database_.execute("delete from short_message where CreateTime=?", {createTime});
}

// location_cache

void DataManager::createLocationCache() {
    create<LocationCache>();
}

void DataManager::dropLocationCache() {
    drop<LocationCache>();
}

void DataManager::
    addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
        const Text& /*deviceId*/, const Text& latitudeCache, const Text& longitudeCache,
        const Text& locationAddress, const Text& locationCacheType, const Text& serverTimeCache) {
    insert(LocationCache{latitudeCache, longitudeCache, locationAddress, locationCacheType, serverTimeCache});
}

std::vector<LocationCache> DataManager::isSelectLocationCacheWithDeviceID(const Text& /*deviceId*/) {
    return select<LocationCache>("select * from location_cache", {});
}

void DataManager::deleteLocationCacheWithDeviceCacheID(const Text& serverTimeCache) {
    database_.execute("delete from location_cache where ServerTimeCache=?", {serverTimeCache});
}

// locaion_table

void DataManager::dropLocation() {
    drop<LocationModel>();
}

void DataManager::createLocation() {
    create<LocationModel>();
}

void DataManager::addLocationDeviceID(const LocationModel& location) {
    insert(location);
}

std::vector<LocationModel> DataManager::isSelectLocationTable(const Text& device) {
    return selectWhere<LocationModel>("Device", device);
}

void DataManager::deleteLocationWithDeviceID(const Text& device) {
    database_.inTransaction([&](db::Connection& connection) {
        connection.execute("delete from locaion_table where Device=?", {device});
        return true;
    });
}

// photo_table

void DataManager::createPhoto() {
    create<PhotoModel>();
}

void DataManager::dropPhotoTable() {
    drop<PhotoModel>();
}

void DataManager::addPhotoPhotoId(const PhotoModel& photo) {
    insert(photo);
}

std::vector<PhotoModel> DataManager::isSelectPhotoTable(const Text& deviceId) {
    return selectWhere<PhotoModel>("DeviceID", deviceId);
}

void DataManager::deletePhotoWithPhotoID(const Text& devicePhotoId) {
    database_.inTransaction([&](db::Connection& connection) {
        connection.execute("delete from photo_table where DevicePhotoId=?", {devicePhotoId});
        return true;
    });
}

// Column updates

void DataManager::updataSQLAndTypeAndValueAndBindle(std::string_view table, std::string_view column,
                                                    const Text& value, const Text& bindNumber) {
    updateColumn(table, column, value, "BindNumber", bindNumber);
}

void DataManager::updataSQLAndTypeAndValueAndDevice(std::string_view table, std::string_view column,
                                                    const Text& value, const Text& deviceId) {
    updateColumn(table, column, value, "DeviceID", deviceId);
}

void DataManager::updataCONTACTSQLAndTypeAndValueAndDeviceConID(std::string_view table,
                                                                std::string_view column, const Text& value,
                                                                const Text& deviceContactId) {
    updateColumn(table, column, value, "DeviceContactId", deviceContactId);
}

void DataManager::updataSQLAndTypeAndValueAndDevicePhotoId(std::string_view table, std::string_view column,
                                                           const Text& value, const Text& devicePhotoId) {
    updateColumn(table, column, value, "DevicePhotoId", devicePhotoId);
}
