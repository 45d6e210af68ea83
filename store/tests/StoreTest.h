#pragma once

#include "platform/db/Database.h"
#include "store/DataManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using Text = std::optional<std::string>;
using Values = std::vector<Text>;

// A store opened in a home of its own, with a second connection to its file for looking at the
// tables from outside.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of the table in row order, every column; absent when the table is missing.
    std::optional<std::vector<Values>> rows(const std::string& table);
    std::optional<long long> count(const std::string& table);
    // One row with the value in the column and NULL elsewhere.
    void insertRow(const std::string& table, const std::string& column, const Text& value);

    std::filesystem::path home_;
    DataManager store_;
    db::Database file_{"store.test.file"};
};
