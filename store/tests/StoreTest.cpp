/*
 * Sets up the StoreTest fixture: each test gets a fresh home under the temp directory, the store
 * opened there, and a second connection to the same vesk.data file, through which the helpers read
 * and write tables from outside the store.
 */
#include "StoreTest.h"

#include "platform/core/Paths.h"

#include <random>

void StoreTest::SetUp() {
    // A random number together with the test's name keeps repeated or concurrent runs out of each
    // other's homes.
    home_ = std::filesystem::temp_directory_path() /
            ("store-test-" + std::to_string(std::random_device{}()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(home_);
    core::Paths::setHome(home_);
    // The store must make the file before file_ opens it by its path in the documents directory.
    store_.createDataBaseAndTable();
    ASSERT_TRUE(file_.open(core::Paths::documents() / "vesk.data"));
}

void StoreTest::TearDown() {
    // The connection is closed before the directory is removed.
    file_.close();
    std::filesystem::remove_all(home_);
}

std::optional<std::vector<Values>> StoreTest::rows(const std::string& table) {
    const auto found = file_.query("select * from " + table);
    if (!found)
        return std::nullopt;
    std::vector<Values> values;
    for (const db::Row& row : *found)
        values.push_back(row.columns());
    return values;
}

std::optional<long long> StoreTest::count(const std::string& table) {
    const auto found = rows(table);
    // A missing table makes the query fail, so the count is absent rather than 0.
    return found ? std::optional<long long>(static_cast<long long>(found->size())) : std::nullopt;
}

void StoreTest::insertRow(const std::string& table, const std::string& column, const Text& value) {
    ASSERT_TRUE(file_.execute("insert into " + table + " (" + column + ") values (?)", {value}));
}
