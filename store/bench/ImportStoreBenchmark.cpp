// The store's share of a watch-list import at sign-in, for 1, 20 and 200 watches, in one
// transaction as the sign-in makes it: the tables reset or created in the import's order, then per
// watch its row, its settings, its phone book of ten entries and its position. Beside it, the same rows
// written with raw sqlite3 in one transaction, as a floor. Each reports the CPU of every thread of the
// process per import ("cpu_us"), since the store does its work on its own queue; "Time" is what the calling
// thread waits. Then the next start's open of the store such an import left, with SQLite's check of
// its pages as the start makes it and without, "cpu_us" per open.

#include "tools/benchsupport/ThreadCpu.h"
#include "platform/core/Paths.h"
#include "platform/db/Database.h"
#include "store/DataManager.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

// Every thread of the process, the store queue's among them.
using benchsupport::processCpuSeconds;

constexpr int contactsPerWatch = 10;

template <class Record> Record filledRecord(const std::string& tag) {
    Record record;
    for (const auto& column : RecordTable<Record>::columns)
        record.*column.field = std::string(column.name) + "-" + tag;
    return record;
}

struct Watch {
    DeviceModel device;
    DeviceSetModel settings;
    std::vector<ContactModel> contacts;
    LocationModel position;
};

std::vector<Watch> watchList(long long watches) {
    std::vector<Watch> list;
    for (long long w = 0; w < watches; ++w) {
        const std::string tag = std::to_string(w);
        Watch watch{filledRecord<DeviceModel>(tag),
                    filledRecord<DeviceSetModel>(tag),
                    {},
                    filledRecord<LocationModel>(tag)};
        watch.settings.BindNumber = watch.device.BindNumber;
        watch.settings.VersionNumber.reset();
        watch.position.Device = watch.device.DeviceID;
        for (int c = 0; c < contactsPerWatch; ++c) {
            watch.contacts.push_back(filledRecord<ContactModel>(tag + "." + std::to_string(c)));
            watch.contacts.back().BindNumber = watch.device.BindNumber;
        }
        list.push_back(std::move(watch));
    }
    return list;
}

std::filesystem::path benchmarkHome(const char* name) {
    const auto home =
        std::filesystem::temp_directory_path() / ("store-benchmark-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    return home;
}

// Rows and CPU of every thread per import, from the CPU spent since cpuAtStart.
void reportPerImport(benchmark::State& state, double cpuAtStart) {
    const double cpuSeconds = processCpuSeconds() - cpuAtStart;
    const auto imports = static_cast<double>(state.iterations());
    state.counters["cpu_us"] = cpuSeconds * 1e6 / imports;
    state.counters["rows"] = static_cast<double>(state.range(0) * (3 + contactsPerWatch));
    state.SetItemsProcessed(state.iterations() * state.range(0) * (3 + contactsPerWatch));
}

void importThroughStore(DataManager& store, const std::vector<Watch>& list) {
    store.inTransaction([&] {
        store.createDeviceTable();
        store.createContactTable();
        store.createFriendListTable();
        store.createDeviceSetTable();
        store.createAudioTable();
        store.createMessageRecord();
        store.createShortMessage();
        store.dropLocation();
        store.createLocation();
        store.createLocationCache();
        for (const Watch& watch : list) {
            store.addFavourite(watch.device);
            store.addDeviceSetTable(watch.settings);
            for (const ContactModel& contact : watch.contacts)
                store.addContactTable(contact);
            store.addLocationDeviceID(watch.position);
        }
    });
}

void ImportThroughDataManager(benchmark::State& state) {
    const auto home = benchmarkHome("store");
    core::Paths::setHome(home);
    const auto list = watchList(state.range(0));
    DataManager store;
    store.createDataBaseAndTable();
    importThroughStore(store, list);
    const double cpuAtStart = processCpuSeconds();
    for (auto _ : state)
        importThroughStore(store, list);
    reportPerImport(state, cpuAtStart);
    std::filesystem::remove_all(home);
}
BENCHMARK(ImportThroughDataManager)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

template <class Record> std::string createSql() {
    std::string sql = "create table if not exists " + std::string(RecordTable<Record>::table) + " (";
    for (const auto& column : RecordTable<Record>::columns)
        sql += std::string(column.name) + " varchar(" + std::to_string(column.declaredSize) + "),";
    sql.back() = ')';
    return sql;
}

template <class Record> std::string insertSql() {
    std::string sql = "insert into " + std::string(RecordTable<Record>::table) + " values (";
    for (std::size_t i = 0; i < RecordTable<Record>::columns.size(); ++i)
        sql += i == 0 ? "?" : ",?";
    return sql + ")";
}

template <class Record> void insertRaw(sqlite3_stmt* statement, const Record& record) {
    int index = 1;
    for (const auto& column : RecordTable<Record>::columns) {
        const auto& value = record.*column.field;
        if (value)
            sqlite3_bind_text(statement, index++, value->data(), static_cast<int>(value->size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_null(statement, index++);
    }
    sqlite3_step(statement);
    sqlite3_reset(statement);
}

void ImportRawInOneTransaction(benchmark::State& state) {
    const auto home = benchmarkHome("raw");
    const auto list = watchList(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open((home / "raw.data").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    const std::string creates =
        createSql<DeviceModel>() + ";" + createSql<ContactModel>() + ";" + createSql<Friendlist>() + ";" +
        createSql<DeviceSetModel>() + ";" + createSql<AudioModel>() + ";" + createSql<MessageModel>() + ";" +
        createSql<ShortMessageModel>() + ";" + createSql<LocationModel>() + ";" + createSql<LocationCache>();
    const std::string drops = "drop table if exists favourite_info; drop table if exists contact_tal; "
                              "drop table if exists friendlist_tal; drop table if exists device_set; "
                              "drop table if exists locaion_table;";
    const auto importRaw = [&] {
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_exec(db, drops.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, creates.c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* device = nullptr;
        sqlite3_stmt* settings = nullptr;
        sqlite3_stmt* contact = nullptr;
        sqlite3_stmt* position = nullptr;
        sqlite3_prepare_v2(db, insertSql<DeviceModel>().c_str(), -1, &device, nullptr);
        sqlite3_prepare_v2(db, insertSql<DeviceSetModel>().c_str(), -1, &settings, nullptr);
        sqlite3_prepare_v2(db, insertSql<ContactModel>().c_str(), -1, &contact, nullptr);
        sqlite3_prepare_v2(db, insertSql<LocationModel>().c_str(), -1, &position, nullptr);
        for (const Watch& watch : list) {
            insertRaw(device, watch.device);
            insertRaw(settings, watch.settings);
            for (const ContactModel& entry : watch.contacts)
                insertRaw(contact, entry);
            insertRaw(position, watch.position);
        }
        for (sqlite3_stmt* statement : {device, settings, contact, position})
            sqlite3_finalize(statement);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    };
    importRaw();
    const double cpuAtStart = processCpuSeconds();
    for (auto _ : state)
        importRaw();
    reportPerImport(state, cpuAtStart);
    sqlite3_close(db);
    std::filesystem::remove_all(home);
}
BENCHMARK(ImportRawInOneTransaction)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The open at a start, of the file a sign-in of that many watches left: checked (range 1) as the
// store opens it, or not. Each open closes the one before, as a start follows the last run's end.
void OpenAtTheNextStart(benchmark::State& state) {
    const auto home = benchmarkHome("open");
    core::Paths::setHome(home);
    {
        DataManager store;
        store.createDataBaseAndTable();
        importThroughStore(store, watchList(state.range(0)));
    }
    const auto file = core::Paths::documents() / "vesk.data";
    const bool checked = state.range(1) != 0;
    db::Database database("bench.open");
    const double cpuAtStart = processCpuSeconds();
    for (auto _ : state) {
        const bool opened = checked ? database.openSettingDamagedFileAside(file) : database.open(file);
        benchmark::DoNotOptimize(opened);
    }
    state.counters["cpu_us"] =
        (processCpuSeconds() - cpuAtStart) * 1e6 / static_cast<double>(state.iterations());
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(file)) / 1024;
    database.close();
    std::filesystem::remove_all(home);
}
BENCHMARK(OpenAtTheNextStart)
    ->ArgNames({"watches", "checked"})
    ->ArgsProduct({{1, 20, 200}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
