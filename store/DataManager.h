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

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The local store: the file "vesk.data" in the documents folder, behind one connection on one
// serial queue (db::Database: with the queue empty, an operation runs on its caller's thread).
// Every operation is synchronous for its caller and may be called from any thread.
// A write that fails has no effect; it answers false and says so, with the operation and SQLite's
// reason (never a value), on standard error. A query that fails answers an empty list.
// Every value and key is bound as a statement argument; an absent one is NULL and matches no row.
// A reset drops a table and creates it again (the two statements commit one by one); a create
// keeps an existing table with its rows. Outside inTransaction each operation is one trip to the
// queue and commits on its own.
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

    // Opens documents/"vesk.data", creating the file when missing; it creates no table. A file
    // SQLite finds damaged, or one holding a table of the store with other columns than the
    // store's (a newer program's), is set aside as "vesk.data.unreadable" with its log (kept,
    // never deleted) and an empty store starts in its place, for the next sign-in to fill from the
    // service; a log found without its file goes aside so too. One that is only busy or locked is
    // left as it is. Until it has run, and for good
    // when the file cannot be opened (false), writes do nothing and queries answer empty lists.
    bool createDataBaseAndTable(int busyTimeoutMilliseconds = db::Connection::busyTimeoutMilliseconds);

    // Runs the work as one transaction, in the store's order: the operations it calls (on this
    // store) run inside it at once, in order, and commit together, so the calling thread makes one
    // trip and one commit, and a reader on another thread, waiting its turn, sees all of them or
    // none. Each operation keeps its own effect: one that fails changes nothing and the others
    // stand. A transaction that SQLite ends by itself (a full disk) skips the operations after
    // it and commits nothing. Called from inside another transaction's work, the work joins it.
    // Without a database, or when the transaction cannot begin, the work runs on the calling
    // thread, each operation on its own. The work must not throw and must not wait for another
    // thread that uses the store. When the file is busy (another connection holds its write lock)
    // past the wait for it, the transaction fails once: the work runs and its writes fail at once,
    // rather than each waiting for the file in turn. Answers whether the transaction committed.
    bool inTransaction(const std::function<void()>& work);
    // The same transaction, after what was given before, without the caller waiting for other work:
    // with the store free it runs at once on the calling thread, else later on the store's queue.
    // The work must own what it uses. A transaction that cannot
    // begin runs its operations one by one, as inTransaction does.
    void inTransactionAsync(std::function<void()> work);
    // Returns once the work given to the queue before the call has run (inTransactionAsync's
    // included), so that nothing given is lost at the application's exit.
    void finishQueuedWork();

    // favourite_info. The watch's Password is never kept: it is stored as NULL.
    bool createDeviceTable();
    bool addFavourite(const DeviceModel& watch);
    bool isFavourite(const Text& bindNumber);
    std::vector<DeviceModel> isSelect(const Text& bindNumber);
    std::vector<DeviceModel> isSelectFaWithDevice(const Text& deviceId);
    std::vector<DeviceModel> getAllFavourie();
    bool removeFavourite(const Text& bindNumber);

    // device_set
    bool createDeviceSetTable();
    bool addDeviceSetTable(const DeviceSetModel& settings);
    std::vector<DeviceSetModel> isSelectDeviceSetTable(const Text& bindNumber);
    bool deleDeviceSetItem(const Text& bindNumber);

    // contact_tal
    bool createContactTable();
    bool addContactTable(const ContactModel& contact);
    std::vector<ContactModel> isSelectContactTable(const Text& bindNumber);
    bool deleContactItem(const Text& deviceContactId);
    // The entry of one watch's phone book only (the pending-request row has one id for every watch).
    bool deleContactItem(const Text& deviceContactId, const Text& bindNumber);
    bool removeContactTable(const Text& bindNumber);

    // friendlist_tal; the insert takes its values in this order, unlike the table's.
    bool createFriendListTable();
    bool addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(
        const Text& bindNumber, const Text& deviceFriendId, const Text& phone, const Text& friendDevicedId,
        const Text& relationship, const Text& name);
    std::vector<Friendlist> isSelectFriendListTable(const Text& bindNumber);
    bool deleFriendListItem(const Text& deviceFriendId);
    // The friend of one watch only: two watches can share a friend with one DeviceFriendId.
    bool deleFriendListItem(const Text& deviceFriendId, const Text& bindNumber);
    // The Name of that one watch's friend.
    bool renameFriendListItem(const Text& deviceFriendId, const Text& bindNumber, const Text& name);

    // audio_table
    bool createAudioTable();
    bool dropAudioTable();
    bool addAudioWithDeviceVoiceId(const AudioModel& audio);
    std::vector<AudioModel> isSelectAudioTable(const Text& deviceId);

    // message_tab
    bool createMessageRecord();
    bool dropMessage();
    bool addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
        const Text& deviceId, const Text& type, const Text& addDevice, const Text& content,
        const Text& message, const Text& createTime);
    std::vector<MessageModel> getAllMessageTable();
    // The rows whose AddDevice is the watch's id.
    std::vector<MessageModel> isSelectWithDeviceID(const Text& addDevice);
    bool deleteMessageWithCreatTime(const Text& createTime);
    // The watch's rows with that CreateTime only: another watch's message of the same second stays.
    bool deleteMessageWithCreatTimeAndAddDevice(const Text& createTime, const Text& addDevice);

    // short_message
    bool createShortMessage();
    bool dropShortMessage();
    bool addShortMessageDeviceID(const ShortMessageModel& shortMessage);
    // The rows whose Device is the watch's id.
    std::vector<ShortMessageModel> isSelectShortMessageWithDeviceID(const Text& device);
    bool deleteShortMessageWithDeviceSMSID(const Text& deviceSmsId);
    bool deleteShortMessageWithCreateTime(const Text& createTime);
    // The query rows (Type "1") of one watch sent at that time; its received messages and the rows
    // of other watches stay.
    bool deleteShortMessageQueriesWithDeviceAndCreateTime(const Text& device, const Text& createTime);

    // location_cache: its rows serve every watch, so the watch's id is accepted and not used.
    bool createLocationCache();
    bool dropLocationCache();
    bool
    addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
        const Text& deviceId, const Text& latitudeCache, const Text& longitudeCache,
        const Text& locationAddress, const Text& locationCacheType, const Text& serverTimeCache);
    std::vector<LocationCache> isSelectLocationCacheWithDeviceID(const Text& deviceId);
    bool deleteLocationCacheWithDeviceCacheID(const Text& serverTimeCache);

    // locaion_table
    bool dropLocation();
    bool createLocation();
    bool addLocationDeviceID(const LocationModel& location);
    // The rows whose Device is the watch's id.
    std::vector<LocationModel> isSelectLocationTable(const Text& device);
    // In a transaction of its own.
    bool deleteLocationWithDeviceID(const Text& device);

    // photo_table
    bool createPhoto();
    bool dropPhotoTable();
    bool addPhotoPhotoId(const PhotoModel& photo);
    std::vector<PhotoModel> isSelectPhotoTable(const Text& deviceId);
    // In a transaction of its own.
    bool deletePhotoWithPhotoID(const Text& devicePhotoId);

    // Column updates: in the named table, set the named column to the value in every row whose key
    // column equals the key. Table and column are matched against the store's tables without
    // regard to case and refused (no effect) when unknown or when the table lacks the key column.
    bool updataSQLAndTypeAndValueAndBindle(std::string_view table, std::string_view column, const Text& value,
                                           const Text& bindNumber);
    bool updataSQLAndTypeAndValueAndDevice(std::string_view table, std::string_view column, const Text& value,
                                           const Text& deviceId);
    bool updataCONTACTSQLAndTypeAndValueAndDeviceConID(std::string_view table, std::string_view column,
                                                       const Text& value, const Text& deviceContactId);
    bool updataSQLAndTypeAndValueAndDevicePhotoId(std::string_view table, std::string_view column,
                                                  const Text& value, const Text& devicePhotoId);

private:
    struct TransactionOutcome {
        bool began = false;
        bool busy = false; // it could not begin, the file being held by another connection
        bool committed = false;
        std::string reason;
    };
    // Inside the database's work: the work as one transaction of the connection. When the file is
    // busy past the wait for it, the work runs there with its writes failing at once: each would
    // wait as long again, and would find the file held as the begin did.
    TransactionOutcome runAsTransaction(db::Connection& connection, const std::function<void()>& work);
    // Runs the work with the connection: at once inside the database's work (this store's
    // transaction, or work given without waiting), else by one call of the database. False when no
    // database is open.
    template <class Work> bool withConnection(Work& work);
    // Runs the statements (they answer whether they succeeded) and reports a failure.
    template <class Statements> bool write(const char* operation, Statements statements);
    // Runs one statement whose parameters are the keys, in order.
    template <class... Keys> bool execute(const char* operation, std::string_view sql, const Keys&... keys);
    template <class Record> bool reset(const char* operation);
    template <class Record> bool create(const char* operation);
    template <class Record> bool drop(const char* operation);
    template <class Record> bool insert(const char* operation, const Record& record);
    template <class Record>
    std::vector<Record> select(std::string_view sql, std::span<const db::Value> arguments);
    template <class Record> std::vector<Record> selectWhere(std::string_view keyColumn, const Text& key);
    bool updateColumn(const char* operation, std::string_view table, std::string_view column,
                      const Text& value, std::string_view keyColumn, const Text& key);

    db::Database database_;
    // These are touched only inside the database's work, by the thread that holds its connection.
    db::Connection* transaction_ = nullptr; // while inTransaction's work runs
    // While inTransactionAsync's work runs one by one, its transaction refused, or while the work of
    // a transaction that found the file busy runs.
    db::Connection* queueConnection_ = nullptr;
    bool writesRefused_ = false; // the file is busy: writes fail without waiting for it

};
