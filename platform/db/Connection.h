#pragma once

#include "platform/db/Row.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace db {

// One open SQLite connection. It belongs to one thread at a time; Database keeps it on its queue.
class Connection {
public:
    // Opens the file, creating it when missing, in WAL mode with synchronous=NORMAL (a commit is
    // durable once the log is checkpointed, and never torn). Null when the file cannot be used.
    static std::unique_ptr<Connection> open(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement with its arguments bound; false when it does not compile or fails.
    bool execute(std::string_view sql, const std::vector<Value>& arguments = {});
    // Every row of one statement; absent when it does not compile or fails.
    std::optional<std::vector<Row>> query(std::string_view sql, const std::vector<Value>& arguments = {});
    // Runs the work between "begin" and "commit"; the work answers whether to commit, and false
    // rolls back. Answers whether the work's changes were committed.
    bool transaction(const std::function<bool()>& work);

    // Rows changed by the last insert, update or delete.
    long long changes() const;

private:
    explicit Connection(sqlite3* handle) : handle_(handle) {}
    // A prepared statement for the text, reused between calls; null when it does not compile.
    Statement* statementFor(std::string_view sql);

    sqlite3* handle_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

} // namespace db
