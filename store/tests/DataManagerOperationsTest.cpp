/*
 * Exercises DataManager's table operations against a real database file through the StoreTest
 * fixture. The fixture supplies store_ as the store under test, file_ as a second handle that
 * reads and writes the file directly, and the insertRow, count and rows helpers. Most tests are
 * table-driven: each case pairs an operation, held as a callable, with the table and key column it
 * acts on and the outcome it should leave. A loop then recreates the tables, seeds rows through
 * file_, runs the operation on store_ and checks the file. The last tests run every operation on
 * stores whose database never opened.
 */
#include "StoreTest.h"
#include "platform/core/Paths.h"

#include <functional>

namespace {

using Operation = std::function<void(DataManager&)>;

// Adds nothing to StoreTest; it only gives these tests their own suite name.
class DataManagerOperationsTest : public StoreTest {};

// One case of the create/drop test: the operation, the table it acts on, the rows that table holds
// before the operation runs and what count() must report afterwards.
struct TableOperationCase {
    const char* name;
    std::string table;
    Operation operation;
    std::optional<long long> rowsBefore; // absent: the table is missing
    // Same meaning as rowsBefore: an absent value means the operation must leave the table
    // missing, as every drop case expects.
    std::optional<long long> rowsAfter;
};

// The cases show four behaviours. Creating the device, device-set, contact or friend-list table
// empties it (2 rows become 0). The other creates keep existing rows (2 stay 2). Any create on a
// missing table makes it with 0 rows. Each drop removes its table, even one that is already
// missing.
TEST_F(DataManagerOperationsTest, ResetsEmptyCreatesKeepAndDropsRemove) {
    // An empty optional that serves twice: in rowsBefore it means drop the table first, and in
    // rowsAfter it means the table must be gone.
    const std::optional<long long> missing;
    const std::vector<TableOperationCase> cases{
        {"createDeviceTable", "favourite_info", &DataManager::createDeviceTable, 2, 0},
        {"createDeviceTable", "favourite_info", &DataManager::createDeviceTable, missing, 0},
        {"createDeviceSetTable", "device_set", &DataManager::createDeviceSetTable, 2, 0},
        {"createContactTable", "contact_tal", &DataManager::createContactTable, 2, 0},
        {"createFriendListTable", "friendlist_tal", &DataManager::createFriendListTable, 2, 0},
        {"createAudioTable", "audio_table", &DataManager::createAudioTable, 2, 2},
        {"createMessageRecord", "message_tab", &DataManager::createMessageRecord, 2, 2},
        {"createShortMessage", "short_message", &DataManager::createShortMessage, 2, 2},
        {"createLocationCache", "location_cache", &DataManager::createLocationCache, 2, 2},
        {"createLocation", "locaion_table", &DataManager::createLocation, 2, 2},
        {"createPhoto", "photo_table", &DataManager::createPhoto, 2, 2},
        {"createPhoto", "photo_table", &DataManager::createPhoto, missing, 0},
        {"dropAudioTable", "audio_table", &DataManager::dropAudioTable, 2, missing},
        {"dropMessage", "message_tab", &DataManager::dropMessage, 2, missing},
        {"dropShortMessage", "short_message", &DataManager::dropShortMessage, 2, missing},
        {"dropLocationCache", "location_cache", &DataManager::dropLocationCache, 2, missing},
        {"dropLocation", "locaion_table", &DataManager::dropLocation, 2, missing},
        {"dropPhotoTable", "photo_table", &DataManager::dropPhotoTable, 2, missing},
        {"dropPhotoTable", "photo_table", &DataManager::dropPhotoTable, missing, missing},
    };
    // Every table is made once through a create, so that its columns are the store's.
    const std::vector<Operation> creates{
        &DataManager::createDeviceTable,  &DataManager::createDeviceSetTable,
        &DataManager::createContactTable, &DataManager::createFriendListTable,
        &DataManager::createAudioTable,   &DataManager::createMessageRecord,
        &DataManager::createShortMessage, &DataManager::createLocationCache,
        &DataManager::createLocation,     &DataManager::createPhoto};
    for (const TableOperationCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + c.table);
        // Runs before every case because the drop cases remove tables that later cases need;
        // without it the delete below would fail on a missing table.
        for (const Operation& create : creates)
            create(store_);
        // The keep-creates leave earlier rows behind, so emptying the table here makes rowsBefore
        // the exact starting count.
        ASSERT_TRUE(file_.execute("delete from " + c.table));
        if (c.rowsBefore) {
            // Each seeded row sets only SQLite's rowid, numbered from 1, so the two rows never
            // collide and their other columns stay unset.
            for (long long i = 0; i < *c.rowsBefore; ++i)
                insertRow(c.table, "rowid", std::to_string(i + 1));
        } else {
            // The table is dropped through file_, so the create under test has to build it from
            // nothing.
            ASSERT_TRUE(file_.execute("drop table " + c.table));
        }
        // Runs on store_, which shares the file that file_ just prepared.
        c.operation(store_);
        // count yields an absent value for a missing table, so one comparison covers both the
        // counted cases and the missing cases.
        EXPECT_EQ(count(c.table), c.rowsAfter);
    }
}

// addFavourite keeps duplicates. Three rows share one bind number and one watch id, and one more
// row has another bind number, which makes four rows in all. Lookups by either key return the
// three duplicates in insertion order.
TEST_F(DataManagerOperationsTest, DuplicatesComeBackOldestFirst) {
    store_.createDeviceTable();
    // Before any insert, the freshly created table reports no favourite.
    EXPECT_FALSE(store_.isFavourite("B1"));
    for (const char* name : {"first", "second", "third"}) {
        DeviceModel watch;
        watch.BindNumber = "B1";
        watch.DeviceID = "7";
        watch.BabyName = name;
        store_.addFavourite(watch);
    }
    DeviceModel other;
    other.BindNumber = "B2";
    store_.addFavourite(other);

    // Reduces each returned record to its BabyName, so the order of the three duplicates can be
    // compared as one list.
    const auto names = [](const std::vector<DeviceModel>& watches) {
        std::vector<Text> result;
        for (const DeviceModel& watch : watches)
            result.push_back(watch.BabyName);
        return result;
    };
    const std::vector<Text> expected{"first", "second", "third"};
    EXPECT_EQ(names(store_.isSelect("B1")), expected);
    EXPECT_EQ(names(store_.isSelectFaWithDevice("7")), expected);
    // 4 counts every row: the three B1 duplicates plus B2.
    EXPECT_EQ(store_.getAllFavourie().size(), 4u);
    EXPECT_TRUE(store_.isFavourite("B1"));
    EXPECT_TRUE(store_.isFavourite("B2"));
    EXPECT_FALSE(store_.isFavourite("b1")) << "values compare exactly";
    // An absent key answers false rather than matching any row.
    EXPECT_FALSE(store_.isFavourite(std::nullopt));
    EXPECT_TRUE(store_.isSelect(std::nullopt).empty()) << "an absent key matches no row";
}

// One keyed operation: the table and column that hold the key, and run, which calls the operation
// with a key and returns the size of its answer.
struct KeyedCase {
    const char* operation;
    std::string table;
    std::string keyColumn;
    std::function<std::size_t(DataManager&, const Text&)> run; // a query's answer size, or 0
};

// Two rows hold the key and one another value; a query answers the two, a delete leaves the one.
TEST_F(DataManagerOperationsTest, QueriesAndDeletesUseTheirKeyColumn) {
    // Turns any query member pointer into a run that returns how many records the query answered.
    // The generic parameter lets one lambda serve queries of every record type.
    const auto query = [](auto operation) {
        return [operation](DataManager& store, const Text& key) { return (store.*operation)(key).size(); };
    };
    // Deletes return bool, which run ignores and replaces with 0. The delete loop checks what is
    // left in the file rather than this result.
    const auto remove = [](bool (DataManager::*operation)(const DataManager::Text&)) {
        return [operation](DataManager& store, const Text& key) {
            (store.*operation)(key);
            return std::size_t{0};
        };
    };
    const std::vector<KeyedCase> queries{
        {"isSelect", "favourite_info", "BindNumber", query(&DataManager::isSelect)},
        {"isSelectFaWithDevice", "favourite_info", "DeviceID", query(&DataManager::isSelectFaWithDevice)},
        {"isSelectDeviceSetTable", "device_set", "BindNumber", query(&DataManager::isSelectDeviceSetTable)},
        {"isSelectContactTable", "contact_tal", "BindNumber", query(&DataManager::isSelectContactTable)},
        {"isSelectFriendListTable", "friendlist_tal", "BindNumber",
         query(&DataManager::isSelectFriendListTable)},
        {"isSelectAudioTable", "audio_table", "DeviceID", query(&DataManager::isSelectAudioTable)},
        {"isSelectWithDeviceID", "message_tab", "AddDevice", query(&DataManager::isSelectWithDeviceID)},
        {"isSelectShortMessageWithDeviceID", "short_message", "Device",
         query(&DataManager::isSelectShortMessageWithDeviceID)},
        {"isSelectLocationTable", "locaion_table", "Device", query(&DataManager::isSelectLocationTable)},
        {"isSelectPhotoTable", "photo_table", "DeviceID", query(&DataManager::isSelectPhotoTable)},
    };
    const std::vector<KeyedCase> deletes{
        {"removeFavourite", "favourite_info", "BindNumber", remove(&DataManager::removeFavourite)},
        {"deleDeviceSetItem", "device_set", "BindNumber", remove(&DataManager::deleDeviceSetItem)},
        {"deleContactItem", "contact_tal", "DeviceContactId", remove(&DataManager::deleContactItem)},
        {"removeContactTable", "contact_tal", "BindNumber", remove(&DataManager::removeContactTable)},
        {"deleFriendListItem", "friendlist_tal", "DeviceFriendId", remove(&DataManager::deleFriendListItem)},
        {"deleteMessageWithCreatTime", "message_tab", "CreateTime",
         remove(&DataManager::deleteMessageWithCreatTime)},
        {"deleteShortMessageWithDeviceSMSID", "short_message", "DeviceSMSID",
         remove(&DataManager::deleteShortMessageWithDeviceSMSID)},
        {"deleteShortMessageWithCreateTime", "short_message", "CreateTime",
         remove(&DataManager::deleteShortMessageWithCreateTime)},
        {"deleteLocationCacheWithDeviceCacheID", "location_cache", "ServerTimeCache",
         remove(&DataManager::deleteLocationCacheWithDeviceCacheID)},
        {"deleteLocationWithDeviceID", "locaion_table", "Device",
         remove(&DataManager::deleteLocationWithDeviceID)},
        {"deletePhotoWithPhotoID", "photo_table", "DevicePhotoId",
         remove(&DataManager::deletePhotoWithPhotoID)},
    };
    // Recreates every table, since the case's table may be any of them. It then seeds three rows
    // whose key column reads key, other, key. The apostrophe in the key makes any unquoted
    // splicing of the key into SQL fail.
    const auto prepare = [&](const KeyedCase& c) {
        store_.createDeviceTable();
        store_.createDeviceSetTable();
        store_.createContactTable();
        store_.createFriendListTable();
        store_.createAudioTable();
        store_.createMessageRecord();
        store_.createShortMessage();
        store_.createLocationCache();
        store_.createLocation();
        store_.createPhoto();
        ASSERT_TRUE(file_.execute("delete from " + c.table));
        insertRow(c.table, c.keyColumn, "it's the key");
        insertRow(c.table, c.keyColumn, "other");
        insertRow(c.table, c.keyColumn, "it's the key");
    };
    // Each query must find exactly the two keyed rows, nothing for an unknown key and nothing for
    // an absent key.
    for (const KeyedCase& c : queries) {
        SCOPED_TRACE(c.operation);
        prepare(c);
        EXPECT_EQ(c.run(store_, "it's the key"), 2u);
        EXPECT_EQ(c.run(store_, "missing"), 0u);
        // An absent key must match no row at all.
        EXPECT_EQ(c.run(store_, std::nullopt), 0u);
    }
    for (const KeyedCase& c : deletes) {
        SCOPED_TRACE(c.operation);
        prepare(c);
        c.run(store_, "it's the key");
        // Reads the key column straight from the file, so this check does not depend on the
        // store's own queries.
        const auto left = file_.query("select " + c.keyColumn + " from " + c.table);
        ASSERT_TRUE(left);
        // Exactly one row, the "other" one, must survive; this shows the delete took both keyed
        // rows and nothing else.
        ASSERT_EQ(left->size(), 1u);
        EXPECT_EQ(left->front().column(0), Text("other"));
    }
}

// One update case: the call to make, the table to inspect, the column that must change in the
// keyed rows and its new value.
struct UpdateCase {
    const char* description;
    std::function<void(DataManager&)> update;
    std::string table;
    std::string changedColumn; // empty: nothing changes
    // The value rows 0 and 2 must end with; an absent value means NULL.
    Text value;
};

// Rows 0 and 2 hold the key of every kind, row 1 another; an update changes one column of rows 0 and 2.
TEST_F(DataManagerOperationsTest, ColumnUpdatesChangeOneColumnOfTheKeyedRows) {
    // Besides the updaters keyed by bind number, watch, contact, photo and friend, the cases show
    // several rules. Table and column names match regardless of letter case, and the change lands
    // in the store's own spelling of the column. Apostrophes and absent values are stored as
    // given. A Password update leaves NULL. An unknown table or column, a column name carrying
    // SQL, a table that lacks the key column and a key with no row all change nothing.
    const std::vector<UpdateCase> cases{
        {"by bind number",
         [](DataManager& s) {
             s.updataSQLAndTypeAndValueAndBindle("favourite_info", "BabyName", "Ann", "K");
         },
         "favourite_info", "BabyName", "Ann"},
        {"by bind number, names in other case",
         [](DataManager& s) { s.updataSQLAndTypeAndValueAndBindle("DEVICE_SET", "sosMsgswitch", "1", "K"); },
         "device_set", "SosMsgswitch", "1"},
        {"small initial letter written large",
         [](DataManager& s) { s.updataSQLAndTypeAndValueAndBindle("device_set", "WeekAlarm1", "1-2", "K"); },
         "device_set", "weekAlarm1", "1-2"},
        {"an apostrophe in the value",
         [](DataManager& s) {
             s.updataSQLAndTypeAndValueAndBindle("favourite_info", "HomeAddress", "St. Mary's", "K");
         },
         "favourite_info", "HomeAddress", "St. Mary's"},
        {"an absent value",
         [](DataManager& s) {
             s.updataSQLAndTypeAndValueAndBindle("favourite_info", "Grade", std::nullopt, "K");
         },
         "favourite_info", "Grade", std::nullopt},
        {"by watch id",
         [](DataManager& s) {
             s.updataSQLAndTypeAndValueAndDevice("favourite_info", "photo", "/p.png", "K");
         },
         "favourite_info", "Photo", "/p.png"},
        {"by contact id",
         [](DataManager& s) {
             s.updataCONTACTSQLAndTypeAndValueAndDeviceConID("contact_tal", "Relationship", "Dad", "K");
         },
         "contact_tal", "Relationship", "Dad"},
        {"by photo id",
         [](DataManager& s) {
             s.updataSQLAndTypeAndValueAndDevicePhotoId("photo_table", "Address", "Road 1", "K");
         },
         "photo_table", "Address", "Road 1"},
        {"a friend's name, by friend and watch",
         [](DataManager& s) { s.renameFriendListItem("K", "K", "Max B"); }, "friendlist_tal", "Name",
         "Max B"},
        {"the password is never kept",
         [](DataManager& s) {
             // The expected value is NULL, so the "Password before" seed must also be gone from
             // the keyed rows and "secret" must not appear.
             s.updataSQLAndTypeAndValueAndDevice("favourite_info", "Password", "secret", "K");
         },
         "favourite_info", "Password", std::nullopt},
        {"an unknown column",
         [](DataManager& s) { s.updataSQLAndTypeAndValueAndBindle("favourite_info", "Nickname", "x", "K"); },
         "favourite_info",
         "",
         {}},
        {"a column that is SQL",
         [](DataManager& s) {
             // Spliced into SQL, this column text would also set BabyName; expecting no change
             // shows it is not accepted as a column name.
             s.updataSQLAndTypeAndValueAndBindle("favourite_info", "BabyName='x', Grade", "y", "K");
         },
         "favourite_info",
         "",
         {}},
        {"an unknown table",
         [](DataManager& s) { s.updataSQLAndTypeAndValueAndBindle("favourite_info2", "BabyName", "x", "K"); },
         "favourite_info",
         "",
         {}},
        {"a table without the key column",
         [](DataManager& s) { s.updataSQLAndTypeAndValueAndBindle("photo_table", "Address", "x", "K"); },
         "photo_table",
         "",
         {}},
        {"no row with the key",
         [](DataManager& s) {
             // The key "none" matches no row, so the table must stay exactly as seeded.
             s.updataSQLAndTypeAndValueAndBindle("favourite_info", "BabyName", "x", "none");
         },
         "favourite_info",
         "",
         {}},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.description);
        store_.createDeviceTable();
        store_.createDeviceSetTable();
        store_.createContactTable();
        store_.createFriendListTable();
        // Only the five tables these cases touch are recreated.
        store_.createPhoto();
        ASSERT_TRUE(file_.execute("delete from " + c.table));
        const auto columns = file_.query("select name from pragma_table_info(?)", {c.table});
        ASSERT_TRUE(columns);
        // Rows 0 and 2 get K in every key column and row 1 gets L.
        for (const char* key : {"K", "L", "K"}) {
            std::string names;
            std::vector<db::Value> values;
            for (const db::Row& column : *columns) {
                const std::string name = *column.column(0);
                names += (names.empty() ? "" : ", ") + name;
                // Any of the five key column names counts as a key. Whichever key an updater uses,
                // rows 0 and 2 match it and row 1 does not, and renameFriendListItem finds K in
                // both of the columns it checks.
                const bool isKey = name == "BindNumber" || name == "DeviceID" || name == "DeviceContactId" ||
                                   name == "DevicePhotoId" || name == "DeviceFriendId";
                // Each non-key column holds "<name> before", a distinct value per column, so a
                // change to the wrong column shows up.
                values.emplace_back(isKey ? std::string(key) : name + " before");
            }
            // Builds one placeholder per column, e.g. "?, ?, ?" for three columns, and binds the
            // values to them.
            std::string placeholders;
            for (std::size_t i = 0; i < values.size(); ++i)
                placeholders += i == 0 ? "?" : ", ?";
            ASSERT_TRUE(file_.execute(
                "insert into " + c.table + " (" + names + ") values (" + placeholders + ")", values));
        }
        // Takes a snapshot of the seeded table; indices 0 and 2 are taken to be the two K rows.
        auto expected = *rows(c.table);
        // An empty changedColumn equals no column name, so in the no-change cases the expected
        // table stays the snapshot.
        for (std::size_t column = 0; column < columns->size(); ++column)
            if (*(*columns)[column].column(0) == c.changedColumn)
                expected[0][column] = expected[2][column] = c.value;

        c.update(store_);
        // Comparing the whole table catches a change to any other column or to row 1.
        EXPECT_EQ(rows(c.table), expected);
    }
}

// The location cache ignores the watch id. The add never stores it, and the lookup returns every
// row in insertion order, whatever watch it is given.
TEST_F(DataManagerOperationsTest, LocationCacheServesEveryWatch) {
    store_.createLocationCache();
    const auto add = [&](const Text& watch, const char* address, const char* serverTime) {
        store_
            .addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
                watch, "22.5", "114.0", address, "1", serverTime);
    };
    add("watch 1", "Road 1", "T1");
    add("watch 2", "Road 2", "T1");
    // An absent watch id is accepted like any other.
    add(std::nullopt, "Road 3", "T2");
    add("watch 1", "Road 4", "T1");

    const std::vector<Values> all{{"22.5", "114.0", "Road 1", "1", "T1"},
                                  {"22.5", "114.0", "Road 2", "1", "T1"},
                                  {"22.5", "114.0", "Road 3", "1", "T2"},
                                  {"22.5", "114.0", "Road 4", "1", "T1"}};
    EXPECT_EQ(rows("location_cache"), all) << "the watch's id is not stored";
    for (const Text& watch : {Text("watch 1"), Text("watch 2"), Text("nobody"), Text()}) {
        const auto found = store_.isSelectLocationCacheWithDeviceID(watch);
        // Four rows come back for each of two real watches, for an unknown watch and for a default
        // Text.
        ASSERT_EQ(found.size(), 4u);
        EXPECT_EQ(found[1].LocationAddress, Text("Road 2"));
    }

    // This deletes by ServerTimeCache: the three T1 rows go and only the T2 row stays.
    store_.deleteLocationCacheWithDeviceCacheID("T1");
    const std::vector<Values> left{{"22.5", "114.0", "Road 3", "1", "T2"}};
    EXPECT_EQ(rows("location_cache"), left);
}

// Every operation of a store without a database; none may fail loudly.
void everyOperation(DataManager& store, std::vector<std::size_t>& answers) {
    // One key, K, fills every key field, so on an open and fresh store each lookup below finds
    // exactly the one row added here.
    const Text key = "K";
    store.createDeviceTable();
    store.createDeviceSetTable();
    store.createContactTable();
    store.createFriendListTable();
    store.createAudioTable();
    store.createMessageRecord();
    store.createShortMessage();
    store.createLocationCache();
    // Dropping first means createLocation builds the table anew, because createLocation on its own
    // keeps earlier rows.
    store.dropLocation();
    store.createLocation();
    store.createPhoto();
    store.addFavourite(DeviceModel{.BindNumber = key, .DeviceID = key});
    store.addDeviceSetTable(DeviceSetModel{.BindNumber = key});
    store.addContactTable(ContactModel{.BindNumber = key});
    store.addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(key, key, key,
                                                                                              key, key, key);
    store.addAudioWithDeviceVoiceId(AudioModel{.DeviceID = key});
    store.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(key, key, key, key, key,
                                                                                 key);
    store.addShortMessageDeviceID(ShortMessageModel{.Device = key});
    store
        .addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
            key, key, key, key, key, key);
    store.addLocationDeviceID(LocationModel{.Device = key});
    store.addPhotoPhotoId(PhotoModel{.DeviceID = key});
    // The update and the rename change values, not row counts, so they leave every answer at one.
    store.updataSQLAndTypeAndValueAndBindle("favourite_info", "BabyName", "x", key);
    store.renameFriendListItem(key, key, key);
    // Fourteen answers in a fixed order; isFavourite's bool becomes 0 or 1 so it fits the same
    // list.
    answers = {store.isSelect(key).size(),
               store.isSelectFaWithDevice(key).size(),
               store.getAllFavourie().size(),
               store.isSelectDeviceSetTable(key).size(),
               store.isSelectContactTable(key).size(),
               store.isSelectFriendListTable(key).size(),
               store.isSelectAudioTable(key).size(),
               store.getAllMessageTable().size(),
               store.isSelectWithDeviceID(key).size(),
               store.isSelectShortMessageWithDeviceID(key).size(),
               store.isSelectLocationCacheWithDeviceID(key).size(),
               store.isSelectLocationTable(key).size(),
               store.isSelectPhotoTable(key).size(),
               static_cast<std::size_t>(store.isFavourite(key))};
}

// A store that never opened a database, and a store whose file could not be opened, must both
// answer 0 to every query without failing. The fixture's open store must answer 1 to each.
TEST_F(DataManagerOperationsTest, AStoreWithoutDatabaseAnswersEmptyLists) {
    // createDataBaseAndTable is never called on this store.
    DataManager neverOpened;
    std::vector<std::size_t> answers;
    everyOperation(neverOpened, answers);
    EXPECT_EQ(answers, std::vector<std::size_t>(14, 0));

    // A file that cannot be opened leaves the store without a database too: here its folder is a
    // file.
    const auto folder = home_ / "elsewhere";
    // Creates the new home first, so that the file can be written inside it.
    std::filesystem::create_directories(folder);
    // The open fails because this file already occupies the name Documents.
    ASSERT_TRUE(core::writeFileInPlace(folder / "Documents", "not a folder"));
    // Moves the home, so the open that follows fails.
    core::Paths::setHome(folder);
    DataManager unopenable;
    // The open fails here, which leaves this store without a database.
    unopenable.createDataBaseAndTable();
    everyOperation(unopenable, answers);
    EXPECT_EQ(answers, std::vector<std::size_t>(14, 0));

    // The same operations on an open store do have their effect.
    everyOperation(store_, answers);
    // The fixture's store was opened before the home moved, so every answer is 1.
    EXPECT_EQ(answers, std::vector<std::size_t>(14, 1));
}

// Before createPhoto, a query answers nothing and an add leaves the photo table missing. After it,
// a row written through store_ is found by a second DataManager that opens the database again.
TEST_F(DataManagerOperationsTest, TablesNotYetCreatedAnswerEmptyListsAndTheFileOutlivesTheStore) {
    EXPECT_TRUE(store_.getAllFavourie().empty());
    EXPECT_TRUE(store_.isSelectPhotoTable("K").empty());
    store_.addPhotoPhotoId(PhotoModel{.DeviceID = "K"});
    // count is absent for a missing table, so passing here means the add did not create the table.
    EXPECT_FALSE(count("photo_table"));

    store_.createPhoto();
    store_.addPhotoPhotoId(PhotoModel{.DevicePhotoId = "1", .DeviceID = "K"});
    DataManager nextRun;
    nextRun.createDataBaseAndTable();
    // createPhoto keeps existing rows, so the second store sees the row that the first one wrote.
    nextRun.createPhoto();
    ASSERT_EQ(nextRun.isSelectPhotoTable("K").size(), 1u);
    EXPECT_EQ(nextRun.isSelectPhotoTable("K")[0].DevicePhotoId, Text("1"));
}

} // namespace
