#pragma once

#include "platform/db/Database.h"
#include "store/AudioModel.h"
#include "store/ContactModel.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"
#include "store/Friendlist.h"
#include "store/LocationCache.h"
#include "store/LocationModel.h"
#include "store/MessageModel.h"
#include "store/PhotoModel.h"
#include "store/ShortMessageModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The local store: the file "vesk.data" in the documents folder, behind one connection on one
// serial queue. Every operation is synchronous for its caller and may be called from any thread.
// Failures are silent: a write that fails has no effect, a query that fails answers an empty list.
// Every value and key is bound as a statement argument; an absent one is NULL and matches no row.
// A reset drops a table and creates it again (the two statements commit one by one); a create
// keeps an existing table with its rows.
class DataManager {
public:
    using Text = std::optional<std::string>;

    // The one instance, created on first use (exactly once, whatever the threads) and never destroyed,
    // so that no thread still running at exit can reach a destroyed store; it opens nothing.
    static DataManager& shareInstance();

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Opens documents/"vesk.data", creating the file when missing; it creates no table. Until it
    // has run, and for good when the file cannot be opened, writes do nothing and queries answer
    // empty lists.
    void createDataBaseAndTable();

    // favourite_info. The watch's Password is never kept: it is stored as NULL.
    void createDeviceTable();
    void addFavourite(const DeviceModel& watch);
    bool isFavourite(const Text& bindNumber);
    std::vector<DeviceModel> isSelect(const Text& bindNumber);
    std::vector<DeviceModel> isSelectFaWithDevice(const Text& deviceId);
    std::vector<DeviceModel> getAllFavourie();
    void removeFavourite(const Text& bindNumber);

    // device_set
    void createDeviceSetTable();
    void addDeviceSetTable(const DeviceSetModel& settings);
    std::vector<DeviceSetModel> isSelectDeviceSetTable(const Text& bindNumber);
    void deleDeviceSetItem(const Text& bindNumber);

    // contact_tal
    void createContactTable();
    void addContactTable(const ContactModel& contact);
    std::vector<ContactModel> isSelectContactTable(const Text& bindNumber);
    void deleContactItem(const Text& deviceContactId);
    // The entry of one watch's phone book only (the pending-request row has one id for every watch).
    void deleContactItem(const Text& deviceContactId, const Text& bindNumber);
    void removeContactTable(const Text& bindNumber);

    // friendlist_tal; the insert takes its values in this order, unlike the table's.
    void createFriendListTable();
    void addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(
        const Text& bindNumber, const Text& deviceFriendId, const Text& phone, const Text& friendDevicedId,
        const Text& relationship, const Text& name);
    std::vector<Friendlist> isSelectFriendListTable(const Text& bindNumber);
    void deleFriendListItem(const Text& deviceFriendId);

    // audio_table
    void createAudioTable();
    void dropAudioTable();
    void addAudioWithDeviceVoiceId(const AudioModel& audio);
    std::vector<AudioModel> isSelectAudioTable(const Text& deviceId);

    // message_tab
    void createMessageRecord();
    void dropMessage();
    void addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
        const Text& deviceId, const Text& type, const Text& addDevice, const Text& content,
        const Text& message, const Text& createTime);
    std::vector<MessageModel> getAllMessageTable();
    // The rows whose AddDevice is the watch's id.
    std::vector<MessageModel> isSelectWithDeviceID(const Text& addDevice);
    void deleteMessageWithCreatTime(const Text& createTime);

    // short_message
    void createShortMessage();
    void dropShortMessage();
    void addShortMessageDeviceID(const ShortMessageModel& shortMessage);
    // The rows whose Device is the watch's id.
    std::vector<ShortMessageModel> isSelectShortMessageWithDeviceID(const Text& device);
    void deleteShortMessageWithDeviceSMSID(const Text& deviceSmsId);
    void deleteShortMessageWithCreateTime(const Text& createTime);

    // location_cache: its rows serve every watch, so the watch's id is accepted and not used.
    void createLocationCache();
    void dropLocationCache();
    void
    addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
        const Text& deviceId, const Text& latitudeCache, const Text& longitudeCache,
        const Text& locationAddress, const Text& locationCacheType, const Text& serverTimeCache);
    std::vector<LocationCache> isSelectLocationCacheWithDeviceID(const Text& deviceId);
    void deleteLocationCacheWithDeviceCacheID(const Text& serverTimeCache);

    // locaion_table
    void dropLocation();
    void createLocation();
    void addLocationDeviceID(const LocationModel& location);
    // The rows whose Device is the watch's id.
    std::vector<LocationModel> isSelectLocationTable(const Text& device);
    // In a transaction of its own.
    void deleteLocationWithDeviceID(const Text& device);

    // photo_table
    void createPhoto();
    void dropPhotoTable();
    void addPhotoPhotoId(const PhotoModel& photo);
    std::vector<PhotoModel> isSelectPhotoTable(const Text& deviceId);
    // In a transaction of its own.
    void deletePhotoWithPhotoID(const Text& devicePhotoId);

    // Column updates: in the named table, set the named column to the value in every row whose key
    // column equals the key. Table and column are matched against the store's tables without
    // regard to case and refused (no effect) when unknown or when the table lacks the key column.
    void updataSQLAndTypeAndValueAndBindle(std::string_view table, std::string_view column, const Text& value,
                                           const Text& bindNumber);
    void updataSQLAndTypeAndValueAndDevice(std::string_view table, std::string_view column, const Text& value,
                                           const Text& deviceId);
    void updataCONTACTSQLAndTypeAndValueAndDeviceConID(std::string_view table, std::string_view column,
                                                       const Text& value, const Text& deviceContactId);
    void updataSQLAndTypeAndValueAndDevicePhotoId(std::string_view table, std::string_view column,
                                                  const Text& value, const Text& devicePhotoId);

private:
    template <class Record> void reset();
    template <class Record> void create();
    template <class Record> void drop();
    template <class Record> void insert(const Record& record);
    template <class Record>
    std::vector<Record> select(std::string_view sql, std::vector<db::Value> arguments);
    template <class Record> std::vector<Record> selectWhere(std::string_view keyColumn, const Text& key);
    void updateColumn(std::string_view table, std::string_view column, const Text& value,
                      std::string_view keyColumn, const Text& key);

    db::Database database_;
};
