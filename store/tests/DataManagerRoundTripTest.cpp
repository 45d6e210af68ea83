/*
 * Checks that every record type round-trips through its table column by column, with RecordTable
 * as the description of each table. valuesOf and recordOf convert between a record and a Values
 * list in schema column order. tableCase wraps one record type's add and query into a TableCase
 * that speaks only Values. distinctValues builds a row whose columns can each be told apart. The
 * round-trip test inserts that row, queries it back by key and also reads each column directly
 * from the file.
 */
#include "StoreTest.h"
#include "store/Schema.h"

#include <algorithm>
#include <functional>

namespace {

// Reads each schema column's member pointer from the record, so the values come out in the table's
// column order.
template <class Record> Values valuesOf(const Record& record) {
    Values values;
    for (const auto& column : RecordTable<Record>::columns)
        values.push_back(record.*column.field);
    return values;
}

// Inverse of valuesOf: assigns values in column order, so values needs at least one entry per
// column.
template <class Record> Record recordOf(const Values& values) {
    Record record;
    std::size_t index = 0;
    for (const auto& column : RecordTable<Record>::columns)
        record.*column.field = values[index++];
    return record;
}

template <class Record> std::vector<Values> valuesOf(const std::vector<Record>& records) {
    std::vector<Values> all;
    for (const Record& record : records)
        all.push_back(valuesOf(record));
    return all;
}

// One table described entirely in Values, so that a single loop can test every record type.
struct TableCase {
    std::string table;
    std::string keyColumn;
    std::function<void(DataManager&, const Values&)> insert; // values in column order
    std::function<std::vector<Values>(DataManager&, const Text& key)> queryByKey;
    std::vector<std::string> columns;
    // The sizes declared in the schema, one per column; distinctValues uses the last one to build
    // an oversize value.
    std::vector<int> declaredSizes;
    std::string droppedColumn; // a column the store never keeps
};

template <class Record>
TableCase tableCase(std::string keyColumn, std::function<void(DataManager&, const Record&)> insert,
                    std::function<std::vector<Record>(DataManager&, const Text&)> query,
                    std::string droppedColumn = {}) {
    // The lambdas keep copies of insert and query and convert at the boundary: Values become a
    // record before the add, and records become Values after the query.
    TableCase result{
        std::string(RecordTable<Record>::table),
        std::move(keyColumn),
        [insert](DataManager& store, const Values& values) { insert(store, recordOf<Record>(values)); },
        [query](DataManager& store, const Text& key) { return valuesOf(query(store, key)); },
        {},
        {},
        std::move(droppedColumn)};
    // Names and sizes are copied in schema order, the same order the Values use.
    for (const auto& column : RecordTable<Record>::columns) {
        result.columns.emplace_back(column.name);
        result.declaredSizes.push_back(column.declaredSize);
    }
    return result;
}

// Ten tables. favourite_info drops Password. Three of the adds take separate arguments, so lambdas
// spread the record's fields into them.
std::vector<TableCase> tableCases() {
    return {
        tableCase<DeviceModel>("BindNumber", &DataManager::addFavourite, &DataManager::isSelect, "Password"),
        tableCase<DeviceSetModel>("BindNumber", &DataManager::addDeviceSetTable,
                                  &DataManager::isSelectDeviceSetTable),
        tableCase<ContactModel>("BindNumber", &DataManager::addContactTable,
                                &DataManager::isSelectContactTable),
        tableCase<Friendlist>(
            "BindNumber",
            [](DataManager& store, const Friendlist& f) {
                store.addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(
                    f.BindNumber, f.DeviceFriendId, f.Phone, f.FriendDevicedId, f.Relationship, f.Name);
            },
            &DataManager::isSelectFriendListTable),
        tableCase<AudioModel>("DeviceID", &DataManager::addAudioWithDeviceVoiceId,
                              &DataManager::isSelectAudioTable),
        tableCase<MessageModel>(
            "AddDevice",
            [](DataManager& store, const MessageModel& m) {
                store.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
                    m.DeviceID, m.Type, m.AddDevice, m.Content, m.Message, m.CreateTime);
            },
            &DataManager::isSelectWithDeviceID),
        tableCase<ShortMessageModel>("Device", &DataManager::addShortMessageDeviceID,
                                     &DataManager::isSelectShortMessageWithDeviceID),
        tableCase<LocationCache>(
            "ServerTimeCache",
            [](DataManager& store, const LocationCache& c) {
                // The cache add takes a watch id that it does not store, so a fixed "watch" is
                // passed, and this case is keyed by ServerTimeCache.
                store
                    .addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
                        "watch", c.LatitudeCache, c.LongitudeCache, c.LocationAddress, c.LocationCacheType,
                        c.ServerTimeCache);
            },
            &DataManager::isSelectLocationCacheWithDeviceID),
        tableCase<LocationModel>("Device", &DataManager::addLocationDeviceID,
                                 &DataManager::isSelectLocationTable),
        tableCase<PhotoModel>("DeviceID", &DataManager::addPhotoPhotoId, &DataManager::isSelectPhotoTable),
    };
}

class DataManagerRoundTripTest : public StoreTest {
protected:
    void createAllTables() {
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
    }
};

// Every column gets a value of its own; the key holds an apostrophe, the first other column is
// NULL and the last is longer than its declared size.
Values distinctValues(const TableCase& tableCase) {
    Values values;
    const std::size_t columns = tableCase.columns.size();
    // The NULL goes in column 0 unless column 0 is the key, in which case it goes in column 1.
    const std::size_t nullColumn = tableCase.columns[0] == tableCase.keyColumn ? 1 : 0;
    for (std::size_t i = 0; i < columns; ++i) {
        const std::string& name = tableCase.columns[i];
        if (name == tableCase.keyColumn)
            values.push_back("O'Key " + tableCase.table);
        else if (i == nullColumn)
            values.push_back(std::nullopt);
        else if (i == columns - 1)
            values.push_back(std::string(static_cast<std::size_t>(tableCase.declaredSizes[i]) + 7, 'z'));
        else
            values.push_back(tableCase.table + "." + name + "=" + std::to_string(i));
    }
    return values;
}

TEST_F(DataManagerRoundTripTest, EveryTableKeepsEveryColumnOfARow) {
    createAllTables();
    const auto cases = tableCases();
    ASSERT_EQ(cases.size(), 10u);
    for (const TableCase& tableCase : cases) {
        SCOPED_TRACE(tableCase.table);
        const Values values = distinctValues(tableCase);
        tableCase.insert(store_, values);
        // A second row with "another row" in every column gives the key query something to
        // exclude.
        tableCase.insert(store_, Values(values.size(), Text("another row")));

        Values expected = values;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (tableCase.columns[i] == tableCase.droppedColumn)
                expected[i] = std::nullopt;

        const auto keyIndex = static_cast<std::size_t>(
            std::find(tableCase.columns.begin(), tableCase.columns.end(), tableCase.keyColumn) -
            tableCase.columns.begin());
        std::vector<Values> found = tableCase.queryByKey(store_, values[keyIndex]);
        // The cache lookup ignores its key and answers both rows; the first one is the distinct
        // row, because it was inserted first.
        if (tableCase.table == "location_cache") {
            ASSERT_EQ(found.size(), 2u) << "the cache answers every row";
            found.resize(1);
        }
        ASSERT_EQ(found.size(), 1u);
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(found[0][i], expected[i]) << "field " << tableCase.columns[i];

        // The value sits in the column of its name in the file.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Reading by column name catches a value written into the wrong column, even one that
            // the store's own query reads back from that same wrong place.
            const auto column = file_.query("select " + tableCase.columns[i] + " from " + tableCase.table);
            ASSERT_TRUE(column && column->size() == 2u);
            EXPECT_EQ(column->front().column(0), expected[i]) << "column " << tableCase.columns[i];
        }
    }
}

// Member addresses must rise in schema column order, which shows that each schema lists its
// record's fields in declaration order.
TEST(RecordFieldsTest, FieldsAreDeclaredInColumnOrder) {
    const auto ascending = [](const auto& record, const auto& columns) {
        const char* previous = nullptr;
        for (const auto& column : columns) {
            const char* address = reinterpret_cast<const char*>(&(record.*column.field));
            if (previous && address <= previous)
                return false;
            previous = address;
        }
        return true;
    };
    EXPECT_TRUE(ascending(DeviceModel{}, RecordTable<DeviceModel>::columns));
    EXPECT_TRUE(ascending(DeviceSetModel{}, RecordTable<DeviceSetModel>::columns));
    EXPECT_TRUE(ascending(ContactModel{}, RecordTable<ContactModel>::columns));
    EXPECT_TRUE(ascending(Friendlist{}, RecordTable<Friendlist>::columns));
    EXPECT_TRUE(ascending(AudioModel{}, RecordTable<AudioModel>::columns));
    EXPECT_TRUE(ascending(MessageModel{}, RecordTable<MessageModel>::columns));
    EXPECT_TRUE(ascending(ShortMessageModel{}, RecordTable<ShortMessageModel>::columns));
    EXPECT_TRUE(ascending(LocationCache{}, RecordTable<LocationCache>::columns));
    EXPECT_TRUE(ascending(LocationModel{}, RecordTable<LocationModel>::columns));
    EXPECT_TRUE(ascending(PhotoModel{}, RecordTable<PhotoModel>::columns));
}

} // namespace
