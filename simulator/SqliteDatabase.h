#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace simulator {

// The simulated service's own small SQLite connection: statements with bound text arguments, rows
// of optional texts (NULL stays absent). Used on one thread at a time.
class SqliteDatabase {
public:
    using Row = std::vector<std::optional<std::string>>;
    using Arguments = std::vector<std::optional<std::string>>;

    // An empty path keeps the database in memory.
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // Runs one statement; answers whether it succeeded.
    bool execute(const std::string& sql, const Arguments& arguments = {});
    // Runs several statements without arguments (a schema).
    bool executeScript(const std::string& sql);
    std::vector<Row> query(const std::string& sql, const Arguments& arguments = {});
    const std::string& lastError() const { return lastError_; }

private:
    bool run(const std::string& sql, const Arguments& arguments, std::vector<Row>* rows);

    sqlite3* db_ = nullptr;
    std::string lastError_;
};

} // namespace simulator
